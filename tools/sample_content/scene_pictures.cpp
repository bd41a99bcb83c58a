/*
 * Makes pictures of named objects and fits them to a room. A name with an emoji is rendered from
 * it at the wanted side and then turned; other names are painted texel by texel from layered
 * distance shapes. The remaining functions work on finished pictures: two change the colours in
 * place by sampling the room under a rectangle, one builds a copy resting on a shadow, one a
 * framed slot, one a bit mask. Colours travel as straight-alpha floats or packed words with alpha
 * on top, while picture bytes are stored red, green, blue, alpha.
 */
#include "tools/sample_content/scene_pictures.h"

#include "tools/picture_kit/picture_effects.h"
#include "tools/picture_kit/picture_sources.h"
#include "tools/picture_kit/toolbar_pictures.h"
#include "tools/sample_content/scene_emoji.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
constexpr uint32_t kObjectSize = SCENE_OBJECT_SIDE;
constexpr float kPi = 3.14159265f;

// Channels from 0 to 1.
struct Tone
{
    // Straight alpha: the colours are not multiplied by a, which Over and Pack both rely on.
    float r, g, b, a;
};

uint32_t Pack(const Tone& c)
{
    // Clamping comes before rounding, so a value slightly out of range cannot spill into the
    // neighbouring channel's bits. 0.5 becomes 128.
    auto byte = [](float v)
    { return static_cast<uint32_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255)); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Source-over blending: the bottom shows through by what the top leaves uncovered. Opacities of
// 0.4 over 0.6 give 0.4 + 0.6 * 0.6 = 0.76.
Tone Over(const Tone& top, const Tone& bottom)
{
    const float a = top.a + bottom.a * (1 - top.a);
    // Two fully transparent tones would otherwise divide by zero in mix.
    if (a <= 0)
        return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

// The coverage becomes the alpha. Callers may pass a raw edge distance, as Paint does, because it
// is clamped here.
Tone Rgb(uint32_t rgb, float coverage)
{
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            std::min(1.0f, std::max(0.0f, coverage))};
}

// Signed distances (negative inside) in picture units of a 128-texel square centred on the origin.
float Circle(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}

float Star(float x, float y, float cx, float cy, float r)
{
    const float angle = std::atan2(y - cy, x - cx);
    // The radius swings between 0.1 r and r five times a turn, with one tip along positive x. The
    // result is not a true distance, but its sign is right, which is what filling needs.
    const float wave = 0.55f + 0.45f * std::cos(5 * angle);
    return std::hypot(x - cx, y - cy) - r * wave;
}

// Layers drawn bottom to top: distance, colour.
using Layer = std::pair<float, uint32_t>;

Tone Paint(const std::vector<Layer>& layers)
{
    Tone out{0, 0, 0, 0};
    // Half minus the distance gives an edge one texel wide: distance -0.5 is fully covered, 0 is
    // half covered and 0.5 is clear. Later layers go over earlier ones, so their order in Shape
    // matters.
    for (const Layer& layer : layers)
        out = Over(Rgb(layer.second, 0.5f - layer.first), out);
    return out;
}

std::vector<Layer> Shape(const std::string& shape, float x, float y)
{
    if (shape == "drawer")
        return {{RoundedBox(x, y, 0, 0, 56, 40, 3), 0x5A3A1E},
                {RoundedBox(x, y, 0, 6, 48, 28, 2), 0x2A1A0A},
                {Star(x, y, 0, 6, 18), 0xF0D040}};
    // The second layer is the head: a triangle with its base at x = 8, 32 units to each side of
    // the axis, and its tip at x = 40. The unturned arrow therefore points right.
    if (shape == "arrow")
        return {{RoundedBox(x, y, -12, 0, 30, 12, 3), 0xF0E070},
                {std::max(std::fabs(y) + x - 40, -x + 8), 0xF0E070}};
    return {{Circle(x, y, 0, 0, 40), 0x808080}};
}

// Turns the sampling point backwards, so the shape appears turned clockwise with y pointing down.
// At 90 degrees the texel 40 below the centre samples (40, 0), the arrow's tip, and the arrow
// points down.
Tone ObjectTexel(const std::string& shape, float angle, uint32_t px, uint32_t py)
{
    const float c = std::cos(angle * kPi / 180), s = std::sin(angle * kPi / 180);
    // Samples at texel centres, so the 128 columns run from -63.5 to 63.5, evenly about the
    // origin.
    const float fx = static_cast<float>(px) + 0.5f - kObjectSize / 2.0f;
    const float fy = static_cast<float>(py) + 0.5f - kObjectSize / 2.0f;
    return Paint(Shape(shape, c * fx + s * fy, -s * fx + c * fy));
}

uint8_t Byte(float v)
{
    return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v))));
}

// Channel k (0 red to 3 alpha) of the texel at (x, y).
uint8_t Channel(const RgbaImage& picture, uint32_t x, uint32_t y, size_t k)
{
    // The cast matters where char is signed: a stored 200 would otherwise read as -56. There is no
    // bounds check, so callers keep x and y inside the picture.
    return static_cast<uint8_t>(picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4 + k]);
}
} // namespace

RgbaImage ObjectPicture(const std::string& shape, float angle, uint32_t side)
{
    const std::u32string emoji = SceneEmoji(shape);
    if (!emoji.empty())
        return Turned(Emoji(emoji, side), angle);
    RgbaImage picture{kObjectSize, kObjectSize, {}};
    picture.pixels.reserve(kObjectSize * kObjectSize * 4);
    for (uint32_t y = 0; y < kObjectSize; ++y)
        for (uint32_t x = 0; x < kObjectSize; ++x)
        {
            const uint32_t c = Pack(ObjectTexel(shape, angle, x, y));
            // Reorders the packed word into stored bytes: 0xFF5A3A1E is appended as 5A, 3A, 1E,
            // FF.
            picture.pixels += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c),
                               static_cast<char>(c >> 24)};
        }
    // Shapes are laid out in units of the fixed square, so another side is reached by scaling the
    // finished picture.
    return side == kObjectSize ? picture : Scaled(picture, side, side);
}

void MixGround(RgbaImage* object, const RgbaImage& room, float x0, float y0, float x1, float y1, float share)
{
    for (uint32_t y = 0; y < object->height; ++y)
        for (uint32_t x = 0; x < object->width; ++x)
        {
            // Maps the texel's centre into the rectangle in room texels, so object and rectangle
            // may differ in size.
            const float rx =
                x0 + (x1 - x0) * (static_cast<float>(x) + 0.5f) / static_cast<float>(object->width);
            const float ry =
                y0 + (y1 - y0) * (static_cast<float>(y) + 0.5f) / static_cast<float>(object->height);
            // An object hanging over the room's border takes the colours of the nearest edge.
            // Negative values are raised to 0 before the cast, since converting them to unsigned
            // is undefined. The room must not be empty, or width - 1 wraps.
            const uint32_t gx = std::min(room.width - 1, static_cast<uint32_t>(std::max(0.0f, rx)));
            const uint32_t gy = std::min(room.height - 1, static_cast<uint32_t>(std::max(0.0f, ry)));
            char* texel = &object->pixels[(static_cast<size_t>(y) * object->width + x) * 4];
            // Alpha, channel 3, is left out. With a share of 0.25, an object's 200 over a room's
            // 100 becomes 175.
            for (size_t k = 0; k < 3; ++k)
                texel[k] =
                    static_cast<char>(Byte(static_cast<float>(static_cast<uint8_t>(texel[k])) * (1 - share) +
                                           static_cast<float>(Channel(room, gx, gy, k)) * share));
        }
}

void LightAsRoom(RgbaImage* object, const RgbaImage& room, float x0, float y0, float x1, float y1)
{
    // The room's mean colour under the object.
    float mean[3] = {0, 0, 0};
    uint32_t count = 0;
    // The bounds are clamped into the room and both ends are included, so a rectangle wholly
    // outside still samples the nearest edge.
    const uint32_t left = static_cast<uint32_t>(std::clamp(x0, 0.0f, static_cast<float>(room.width - 1)));
    const uint32_t right = static_cast<uint32_t>(std::clamp(x1, 0.0f, static_cast<float>(room.width - 1)));
    const uint32_t top = static_cast<uint32_t>(std::clamp(y0, 0.0f, static_cast<float>(room.height - 1)));
    const uint32_t bottom = static_cast<uint32_t>(std::clamp(y1, 0.0f, static_cast<float>(room.height - 1)));
    // Every second texel each way is enough for a mean and costs about a quarter of the reads.
    for (uint32_t y = top; y <= bottom; y += 2)
        for (uint32_t x = left; x <= right; x += 2, ++count)
            for (size_t k = 0; k < 3; ++k)
                mean[k] += static_cast<float>(Channel(room, x, y, k));
    // Reached when the rectangle is reversed, such as x1 well left of x0; the object then stays
    // unchanged.
    if (count == 0)
        return;
    for (float& m : mean)
        m /= static_cast<float>(count);
    // The weights add up to 1, so lightness runs from 0 to 1. Brightness reaches its ceiling at a
    // lightness of 0.6 and its floor just below 0.07.
    const float lightness = (0.3f * mean[0] + 0.59f * mean[1] + 0.11f * mean[2]) / 255.0f;
    // A dim corner dims the object, a bright one leaves it as drawn.
    const float brightness = std::clamp(0.55f + 0.75f * lightness, 0.6f, 1.0f);
    constexpr float kTint = 0.18f;
    for (uint32_t y = 0; y < object->height; ++y)
    {
        // Falls from 1 at the top row to nearly 0.82 at the bottom one.
        const float foot = 1.0f - 0.18f * static_cast<float>(y) / static_cast<float>(object->height);
        for (uint32_t x = 0; x < object->width; ++x)
        {
            char* texel = &object->pixels[(static_cast<size_t>(y) * object->width + x) * 4];
            for (size_t k = 0; k < 3; ++k)
            {
                const float own = static_cast<float>(static_cast<uint8_t>(texel[k]));
                const float lit = own * brightness * foot;
                // The factor 1.6 makes up for the tint's darkening: at full brightness and foot, a
                // room mean near 159 gives the own value back. A higher mean lifts it, 200 under a
                // mean of 255 becoming 222, so Byte must clamp.
                const float tinted = lit * (1 - kTint) + own * (mean[k] / 255.0f) * kTint * 1.6f;
                texel[k] = static_cast<char>(Byte(tinted));
            }
        }
    }
}

RgbaImage WithContactShadow(const RgbaImage& object)
{
    const uint32_t side = object.width;
    // A side of 128 gives 112, with 8 texels free left and right. The small picture is drawn from
    // row 0, so the free eighth of the height lies below it for the shadow.
    const uint32_t inner = side * 7 / 8;
    const RgbaImage small = Scaled(object, inner, object.height * 7 / 8);
    const int offsetX = static_cast<int>(side - inner) / 2;
    // The lowest row and the width that the object covers.
    int lowest = -1, leftmost = static_cast<int>(small.width), rightmost = -1;
    for (uint32_t y = 0; y < small.height; ++y)
        for (uint32_t x = 0; x < small.width; ++x)
            if (Channel(small, x, y, 3) > 127)
            {
                // Rows are visited downwards, so the last assignment holds the lowest covered row.
                lowest = static_cast<int>(y);
                leftmost = std::min(leftmost, static_cast<int>(x));
                rightmost = std::max(rightmost, static_cast<int>(x));
            }
    RgbaImage out{side, object.height, std::string(static_cast<size_t>(side) * object.height * 4, '\0')};
    // Without a texel above half opacity there is nothing to rest on: no shadow is made, though
    // the faint picture is still drawn.
    if (lowest >= 0)
    {
        const float cx = static_cast<float>(offsetX) + static_cast<float>(leftmost + rightmost + 1) / 2.0f;
        const float cy = static_cast<float>(lowest) + 1.0f;
        const float rx = std::max(4.0f, static_cast<float>(rightmost - leftmost + 1) * 0.45f);
        // The ellipse is flat: 7.68 texels of half-height for a side of 128. Both radii have a
        // minimum so that tiny objects keep a visible shadow and the divisions below stay defined.
        const float ry = std::max(2.0f, static_cast<float>(side) * 0.06f);
        for (uint32_t y = 0; y < out.height; ++y)
            for (uint32_t x = 0; x < out.width; ++x)
            {
                const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
                const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
                const float d = dx * dx + dy * dy;
                if (d >= 1.0f)
                    continue;
                char* texel = &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4];
                texel[0] = texel[1] = texel[2] = static_cast<char>(12);
                // Alpha fades from at most 110 at the centre to 0 at the rim; at d = 0.25 it is
                // 62. The peak must stay at or below 127, the threshold used by PictureMask.
                texel[3] = static_cast<char>(Byte(110.0f * (1.0f - d) * (1.0f - d)));
            }
    }
    // Drawn after the shadow, so the object covers the part of the ellipse behind it.
    DrawOver(out, small, offsetX, 0);
    return out;
}

std::string ObjectSlotPicture(const RgbaImage& object)
{
    return DrawPicture(object.width, object.height,
                       [&](uint32_t x, uint32_t y)
                       {
                           // Adding 8 on the left avoids the unsigned wrap that width - 8 would
                           // give for a picture narrower than the frame.
                           const bool frame =
                               x < 8 || y < 8 || x + 8 >= object.width || y + 8 >= object.height;
                           if (frame)
                               return Pack(Rgb(0x3A2A18, 1));
                           const uint32_t rgb = static_cast<uint32_t>(Channel(object, x, y, 0)) << 16 |
                                                static_cast<uint32_t>(Channel(object, x, y, 1)) << 8 |
                                                Channel(object, x, y, 2);
                           // The object's own alpha is cut to 40 percent, so its soft edges and
                           // gaps still show the hollow.
                           const Tone texel = Rgb(rgb, Channel(object, x, y, 3) / 255.0f * 0.4f);
                           return Pack(Over(texel, Rgb(0x8A7458, 0.6f)));
                       });
}

std::vector<uint32_t> PictureMask(const RgbaImage& picture)
{
    const uint32_t count = picture.width * picture.height;
    // Rounded up to whole words: 128 by 128 texels take 512, and unused bits of a last partial
    // word stay 0.
    std::vector<uint32_t> words((count + 31) / 32, 0);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t x = i % picture.width;
        // Bits count from the bottom row while pixels start at the top. In a 128 square, bit 130
        // is x = 2, y = 126, stored as bit 2 of word 4.
        const uint32_t y = picture.height - 1 - i / picture.width;
        if (Channel(picture, x, y, 3) > 127)
            words[i / 32] |= 1u << (i % 32);
    }
    return words;
}
