// Scaling, cutting, turning, tinting and blending of RGBA pictures. Work is done on premultiplied
// floats so that transparent texels give no colour to their neighbours.
#include "tools/picture_kit/picture_sources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{
// Colours run from 0 to 255 and are already multiplied by alpha, which runs from 0 to 1. Sums of
// weighted texels are therefore right without further care.
struct Texel
{
    float r = 0, g = 0, b = 0, a = 0;
};

std::vector<Texel> Premultiplied(const RgbaImage& image)
{
    std::vector<Texel> texels(static_cast<size_t>(image.width) * image.height);
    const auto* p = reinterpret_cast<const unsigned char*>(image.pixels.data());
    for (size_t i = 0; i < texels.size(); ++i, p += 4)
    {
        const float a = p[3] / 255.0f;
        // A byte of 200 at alpha 51 (0.2) is stored as 40.
        texels[i] = Texel{p[0] * a, p[1] * a, p[2] * a, a};
    }
    return texels;
}

// Undoes Premultiplied, rounding to bytes. The number of texels must be width * height.
RgbaImage Straight(const std::vector<Texel>& texels, uint32_t width, uint32_t height)
{
    RgbaImage image{width, height, std::string(static_cast<size_t>(width) * height * 4, '\0')};
    const auto byte = [](float v) { return static_cast<char>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    for (size_t i = 0; i < texels.size(); ++i)
    {
        const Texel& t = texels[i];
        // Dividing by an alpha of 0 is avoided; the texel keeps the zeros the picture was filled
        // with, so it is transparent black.
        if (t.a <= 0.0f)
            continue;
        image.pixels[i * 4 + 0] = byte(t.r / t.a);
        image.pixels[i * 4 + 1] = byte(t.g / t.a);
        image.pixels[i * 4 + 2] = byte(t.b / t.a);
        image.pixels[i * 4 + 3] = byte(t.a * 255.0f);
    }
    return image;
}

// One source texel's share in a target texel. The weights of a target texel add up to about 1,
// which keeps flat areas at their brightness.
struct Tap
{
    uint32_t index;
    float weight;
};

// For each of the target's texels along one axis, the source texels it takes and their weights: going
// down, each source texel by how much of it the target texel covers (area filtering); going up, the
// two nearest source texels (bilinear).
std::vector<std::vector<Tap>> Taps(uint32_t source, uint32_t target)
{
    // Source texels per target texel: above 1 the axis shrinks. Both sizes must be above 0, which
    // Scaled checks before it calls.
    const double scale = static_cast<double>(source) / static_cast<double>(target);
    std::vector<std::vector<Tap>> taps(target);
    for (uint32_t i = 0; i < target; ++i)
    {
        if (scale > 1.0)
        {
            // The stretch of source that target texel i covers. From 5 to 2 the scale is 2.5:
            // target 0 covers 0 to 2.5 and takes texels 0, 1 and 2 with weights 0.4, 0.4 and 0.2.
            const double begin = i * scale, end = (i + 1) * scale;
            for (auto s = static_cast<uint32_t>(begin); s < source && s < end; ++s)
            {
                const double cover = std::min<double>(end, s + 1) - std::max<double>(begin, s);
                // Drops slivers that come only from rounding at the ends of the stretch.
                if (cover > 1e-9)
                    taps[i].push_back(Tap{s, static_cast<float>(cover / scale)});
            }
            continue;
        }
        // The halves convert between texel centres and indices. From 2 to 4, target 1 lies at 1.5
        // * 0.5 - 0.5 = 0.25, so it takes 0.75 of texel 0 and 0.25 of texel 1. At equal sizes the
        // second weight is 0 and the axis is copied.
        const double centre = (i + 0.5) * scale - 0.5;
        const double first = std::floor(centre);
        const auto w = static_cast<float>(centre - first);
        const auto clampIndex = [source](double s)
        { return static_cast<uint32_t>(std::clamp(s, 0.0, static_cast<double>(source - 1))); };
        // At the ends both taps may fall on the same border texel. Their weights still add up to
        // 1, so the border does not fade as it does in Sample.
        taps[i].push_back(Tap{clampIndex(first), 1.0f - w});
        taps[i].push_back(Tap{clampIndex(first + 1), w});
    }
    return taps;
}

Texel Sample(const std::vector<Texel>& texels, uint32_t width, uint32_t height, float x, float y)
{
    // Bilinear between texel centres; outside the picture is transparent.
    const float fx = x - 0.5f, fy = y - 0.5f;
    // Floor and not a plain cast, which would round -0.3 to 0 and give a wrong neighbour and a
    // negative weight just outside the left or top edge.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float u = fx - static_cast<float>(x0), v = fy - static_cast<float>(y0);
    Texel sum;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
        {
            const int sx = x0 + dx, sy = y0 + dy;
            // A neighbour outside adds neither colour nor alpha, so the picture's edge is smoothed
            // into transparency.
            if (sx < 0 || sy < 0 || sx >= static_cast<int>(width) || sy >= static_cast<int>(height))
                continue;
            const float w = (dx ? u : 1.0f - u) * (dy ? v : 1.0f - v);
            const Texel& t = texels[static_cast<size_t>(sy) * width + static_cast<size_t>(sx)];
            sum.r += t.r * w;
            sum.g += t.g * w;
            sum.b += t.b * w;
            sum.a += t.a * w;
        }
    return sum;
}
} // namespace

// Scales along the rows first and then down the columns, so each texel needs only the taps of two
// axes and not every pair of them. An empty picture or a target size of 0 gives an empty picture.
RgbaImage Scaled(const RgbaImage& image, uint32_t width, uint32_t height)
{
    if (image.Empty() || width == 0 || height == 0)
        return RgbaImage();
    const std::vector<Texel> source = Premultiplied(image);
    const auto across = Taps(image.width, width);
    const auto down = Taps(image.height, height);
    // The halfway picture has the new width but still the old height.
    std::vector<Texel> rows(static_cast<size_t>(width) * image.height);
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            Texel sum;
            for (const Tap& tap : across[x])
            {
                const Texel& t = source[static_cast<size_t>(y) * image.width + tap.index];
                sum.r += t.r * tap.weight;
                sum.g += t.g * tap.weight;
                sum.b += t.b * tap.weight;
                sum.a += t.a * tap.weight;
            }
            rows[static_cast<size_t>(y) * width + x] = sum;
        }
    std::vector<Texel> target(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            Texel sum;
            for (const Tap& tap : down[y])
            {
                const Texel& t = rows[static_cast<size_t>(tap.index) * width + x];
                sum.r += t.r * tap.weight;
                sum.g += t.g * tap.weight;
                sum.b += t.b * tap.weight;
                sum.a += t.a * tap.weight;
            }
            target[static_cast<size_t>(y) * width + x] = sum;
        }
    return Straight(target, width, height);
}

RgbaImage Cut(const RgbaImage& image, uint32_t left, uint32_t top, uint32_t width, uint32_t height)
{
    // The corner is limited before the size, so the unsigned subtractions below cannot wrap. In a
    // picture 100 wide, left 80 with width 50 gives a cut 20 wide; a left beyond the edge gives
    // width 0.
    left = std::min(left, image.width);
    top = std::min(top, image.height);
    width = std::min(width, image.width - left);
    height = std::min(height, image.height - top);
    RgbaImage cut{width, height, std::string()};
    cut.pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        cut.pixels.append(image.pixels, (static_cast<size_t>(top + y) * image.width + left) * 4,
                          static_cast<size_t>(width) * 4);
    return cut;
}

// Turns about the centre and keeps the picture's size: corners that swing out of the frame are
// lost, and places nothing reaches become transparent. Positive degrees turn clockwise on screen.
RgbaImage Turned(const RgbaImage& image, float degrees)
{
    const std::vector<Texel> source = Premultiplied(image);
    const float angle = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    const float cx = static_cast<float>(image.width) / 2.0f, cy = static_cast<float>(image.height) / 2.0f;
    std::vector<Texel> target(source.size());
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x)
        {
            // Each target texel is taken from where turning back by the angle puts it (rows go down).
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // At 90 degrees the target texel one step right of the centre reads the source one
            // step above it, so the top moves to the right.
            target[static_cast<size_t>(y) * image.width + x] =
                Sample(source, image.width, image.height, cx + c * dx + s * dy, cy - s * dx + c * dy);
        }
    return Straight(target, image.width, image.height);
}

RgbaImage Tinted(const RgbaImage& image, uint8_t r, uint8_t g, uint8_t b, float amount)
{
    RgbaImage tinted = image;
    amount = std::clamp(amount, 0.0f, 1.0f);
    // The tint's own lightness, at least 1 so that a black tint does not divide by zero.
    const float tintLight = std::max(1.0f, 0.299f * r + 0.587f * g + 0.114f * b);
    auto* p = reinterpret_cast<unsigned char*>(&tinted.pixels[0]);
    for (size_t i = 0, n = tinted.pixels.size() / 4; i < n; ++i, p += 4)
    {
        const float light = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
        const float k = light / tintLight;
        const uint8_t tint[3] = {r, g, b};
        for (int ch = 0; ch < 3; ++ch)
        {
            // The tint is scaled to the pixel's lightness, so light and shade survive. With tint
            // lightness 100 and pixel lightness 50, a tint red of 180 becomes 90; at amount 0.5 a
            // pixel red of 50 then moves to 70. Alpha is not changed.
            const float target = std::min(255.0f, tint[ch] * k);
            p[ch] = static_cast<unsigned char>(std::lround(p[ch] + (target - p[ch]) * amount));
        }
    }
    return tinted;
}

// Blends top over bottom with its corner at (x, y). The corner may be negative or the top may
// stick out: pixels outside the bottom picture are skipped.
void DrawOver(RgbaImage& bottom, const RgbaImage& top, int x, int y, float opacity)
{
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    for (uint32_t ty = 0; ty < top.height; ++ty)
    {
        const int by = y + static_cast<int>(ty);
        if (by < 0 || by >= static_cast<int>(bottom.height))
            continue;
        for (uint32_t tx = 0; tx < top.width; ++tx)
        {
            const int bx = x + static_cast<int>(tx);
            if (bx < 0 || bx >= static_cast<int>(bottom.width))
                continue;
            const auto* s = reinterpret_cast<const unsigned char*>(
                &top.pixels[(static_cast<size_t>(ty) * top.width + tx) * 4]);
            auto* d = reinterpret_cast<unsigned char*>(
                &bottom.pixels[(static_cast<size_t>(by) * bottom.width + static_cast<size_t>(bx)) * 4]);
            const float sa = s[3] / 255.0f * opacity, da = d[3] / 255.0f;
            // The bottom shows only through what the top leaves open, so the resulting alpha stays
            // within 0 to 1.
            const float a = sa + da * (1.0f - sa);
            // Both are transparent here, and the division below would be by zero.
            if (a <= 0.0f)
                continue;
            // Each colour is weighted by its share of the alpha. A half-covering 200 over an
            // opaque 100 gives 150; over a transparent bottom the top's colour is taken unmixed.
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = static_cast<unsigned char>(std::lround((s[ch] * sa + d[ch] * da * (1.0f - sa)) / a));
            d[3] = static_cast<unsigned char>(std::lround(a * 255.0f));
        }
    }
}
