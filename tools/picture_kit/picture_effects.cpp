/*
 * Draws lines of text and blurs, colours, textures, embosses and darkens RGBA pictures, held as
 * four bytes a pixel in rows from the top. Most functions return a changed copy, while Vignette
 * and Darken work in place. Text starts as transparent white from Plain and carries its form in
 * the alpha alone, so Coloured or Textured can give it colours afterwards. Both blurs run BoxPass
 * over floats with the same radius and number of passes, and Embossed takes its light and shade
 * from the slopes of the blurred alpha.
 */
#include "tools/picture_kit/picture_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

namespace
{
// Does not check its range: x and y must lie inside the picture. The widening to size_t keeps the
// offset of a large picture from wrapping at 32 bits.
unsigned char* At(RgbaImage& image, uint32_t x, uint32_t y)
{
    return reinterpret_cast<unsigned char*>(&image.pixels[(size_t{y} * image.width + x) * 4]);
}
const unsigned char* At(const RgbaImage& image, uint32_t x, uint32_t y)
{
    return reinterpret_cast<const unsigned char*>(&image.pixels[(size_t{y} * image.width + x) * 4]);
}

// Joins UTF-16 surrogate pairs: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
// surrogate without its partner is passed on as it stands.
std::u32string CodePoints(const std::u16string& text)
{
    std::u32string points;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            points += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00));
        else
            points += c;
    }
    return points;
}

// One box pass of the radius over pixels of that many channels (premultiplied), along rows or columns.
void BoxPass(std::vector<float>& data, uint32_t width, uint32_t height, int radius, bool rows,
             int channels = 4)
{
    const uint32_t lines = rows ? height : width, length = rows ? width : height;
    const size_t stride = static_cast<size_t>(channels);
    // Results wait here until the line is done, because the sliding window still has to subtract
    // the old values from data.
    std::vector<float> line(length * stride);
    for (uint32_t l = 0; l < lines; ++l)
    {
        const auto index = [&](uint32_t i)
        { return rows ? (size_t{l} * width + i) * stride : (size_t{i} * width + l) * stride; };
        for (int ch = 0; ch < channels; ++ch)
        {
            // The window's sum is built once for the first pixel and then only updated, so the
            // cost of a pass does not grow with the radius.
            float sum = 0.0f;
            // Outside the picture counts as transparent.
            for (int i = -radius; i <= radius; ++i)
                if (i >= 0 && i < static_cast<int>(length))
                    sum += data[index(static_cast<uint32_t>(i)) + ch];
            for (uint32_t i = 0; i < length; ++i)
            {
                // The divisor is the full window even at the borders, so edges fade: with radius
                // 1, a row of 3 3 3 becomes 2 3 2.
                line[i * stride + ch] = sum / static_cast<float>(2 * radius + 1);
                // Moving one pixel on, the window loses its leftmost value and gains the one after
                // its right end. Positions outside the line were never added, so they are skipped
                // both ways.
                const int out = static_cast<int>(i) - radius, in = static_cast<int>(i) + radius + 1;
                if (out >= 0)
                    sum -= data[index(static_cast<uint32_t>(out)) + ch];
                if (in < static_cast<int>(length))
                    sum += data[index(static_cast<uint32_t>(in)) + ch];
            }
        }
        for (uint32_t i = 0; i < length; ++i)
            for (int ch = 0; ch < channels; ++ch)
                data[index(i) + ch] = line[i * stride + ch];
    }
}

// Narrows the asked radius because three passes in a row widen the blur: 10 / 1.7 rounds to a box
// radius of 6, which reaches 18 pixels after three passes. The floor of 1 means that a radius of 0
// still blurs a little.
int BoxRadius(float radius)
{
    return std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
}
} // namespace

// HarfBuzz chooses and places the glyphs, FreeType renders each one, and their coverage is
// gathered in the alpha of a white picture. Positions and font metrics are in 1/64 pixel, hence
// the factors of 64.
RgbaImage TextLine(const std::string& face, const std::u16string& text, uint32_t pixelHeight, float bolden)
{
    FT_Library library = nullptr;
    FT_Face ft = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw PictureSourceError("FreeType cannot start");
    if (FT_New_Face(library, face.c_str(), 0, &ft) != 0 || FT_Set_Pixel_Sizes(ft, 0, pixelHeight) != 0)
    {
        // Closing the library also closes a face that opened but refused the pixel size.
        FT_Done_FreeType(library);
        throw PictureSourceError("font face " + face +
                                 " cannot be read: install fonts-dejavu-core (tools/setup.sh)");
    }
    // Made after the pixel size is set, because HarfBuzz takes its scale from the face at this
    // moment.
    hb_font_t* font = hb_ft_font_create_referenced(ft);
    hb_buffer_t* buffer = hb_buffer_create();
    const std::u32string points = CodePoints(text);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(points.data()),
                        static_cast<int>(points.size()), 0, static_cast<int>(points.size()));
    // Script, direction and language are guessed from the text itself, and shaping needs them set.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

    const float strength = bolden * static_cast<float>(pixelHeight);
    // Both are rounded up so that no part of a row is lost. The descender is negative below the
    // baseline, so it is negated into a height.
    const int ascent = static_cast<int>(std::ceil(ft->size->metrics.ascender / 64.0));
    const int descent = static_cast<int>(std::ceil(-ft->size->metrics.descender / 64.0));
    // Leaves room for the thickened outlines and two pixels more: height 32 with bolden 0.0625
    // gives a strength of 2 and a margin of 4.
    const int margin = static_cast<int>(std::ceil(strength)) + 2;
    int advance = 0;
    for (unsigned i = 0; i < count; ++i)
        advance += positions[i].x_advance;
    const auto width = static_cast<uint32_t>(advance / 64 + 2 * margin);
    const auto height = static_cast<uint32_t>(ascent + descent + 2 * margin);
    RgbaImage line = Plain(width, height, Colour{255, 255, 255, 0});
    int penX = margin * 64;
    for (unsigned i = 0; i < count; ++i)
    {
        // After shaping, codepoint holds a glyph index and no longer a character. Embedded bitmaps
        // are refused so that scalable glyphs come as outlines, which emboldening needs. A glyph
        // that fails to load or render is left out, but the pen still moves on by its advance.
        if (FT_Load_Glyph(ft, infos[i].codepoint, FT_LOAD_NO_BITMAP) == 0)
        {
            if (strength > 0.0f && ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
                FT_Outline_Embolden(&ft->glyph->outline, static_cast<FT_Pos>(strength * 64.0f));
            if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0)
            {
                const FT_Bitmap& bitmap = ft->glyph->bitmap;
                const int left = (penX + positions[i].x_offset) / 64 + ft->glyph->bitmap_left;
                // Rows count downwards, while y_offset and bitmap_top count upwards from the
                // baseline at margin + ascent, so both are subtracted.
                const int top = margin + ascent - positions[i].y_offset / 64 - ft->glyph->bitmap_top;
                for (uint32_t y = 0; y < bitmap.rows; ++y)
                    for (uint32_t x = 0; x < bitmap.width; ++x)
                    {
                        const int px = left + static_cast<int>(x), py = top + static_cast<int>(y);
                        // Glyphs may reach beyond their advance or the face's ascent, so pixels
                        // outside the picture are dropped.
                        if (px < 0 || py < 0 || px >= static_cast<int>(width) ||
                            py >= static_cast<int>(height))
                            continue;
                        unsigned char* p = At(line, static_cast<uint32_t>(px), static_cast<uint32_t>(py));
                        // Where neighbouring glyphs overlap, the stronger coverage wins; a sum
                        // could pass 255 and wrap. Rows are stepped by pitch, as FreeType may pad
                        // them beyond the width.
                        p[3] = std::max(p[3], bitmap.buffer[static_cast<ptrdiff_t>(y) * bitmap.pitch + x]);
                    }
            }
        }
        penX += positions[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    FT_Done_Face(ft);
    // The library goes last because the face belongs to it.
    FT_Done_FreeType(library);
    return line;
}

RgbaImage Blurred(const RgbaImage& image, float radius)
{
    const int box = BoxRadius(radius);
    std::vector<float> data(image.pixels.size());
    for (size_t i = 0; i < data.size(); i += 4)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(&image.pixels[i]);
        const float a = p[3] / 255.0f;
        // Colours are weighted by alpha, so transparent pixels lend no colour: opaque red averaged
        // with a clear pixel gives 127.5 at alpha 0.5, which divides back to a full 255.
        data[i] = p[0] * a;
        data[i + 1] = p[1] * a;
        data[i + 2] = p[2] * a;
        data[i + 3] = a;
    }
    for (int pass = 0; pass < 3; ++pass)
    {
        BoxPass(data, image.width, image.height, box, true);
        BoxPass(data, image.width, image.height, box, false);
    }
    RgbaImage blurred = image;
    for (size_t i = 0; i < data.size(); i += 4)
    {
        auto* p = reinterpret_cast<unsigned char*>(&blurred.pixels[i]);
        const float a = data[i + 3];
        // Back to straight colours. Where nothing reached the pixel the alpha is 0 and the
        // division is avoided; the clamp catches small rounding errors left by the running sums.
        for (int ch = 0; ch < 3; ++ch)
            p[ch] = static_cast<unsigned char>(a > 0.0f ? std::clamp(data[i + ch] / a, 0.0f, 255.0f) : 0.0f);
        p[3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
    return blurred;
}

RgbaImage Coloured(const RgbaImage& shape, Colour top, Colour bottom)
{
    RgbaImage image = shape;
    for (uint32_t y = 0; y < image.height; ++y)
    {
        // Runs from 0 in the top row to 1 in the bottom row; a picture one row high takes the top
        // colour and avoids a division by zero.
        const float t =
            image.height > 1 ? static_cast<float>(y) / static_cast<float>(image.height - 1) : 0.0f;
        const auto mix = [t](uint8_t a, uint8_t b)
        { return static_cast<unsigned char>(std::lround(a + (b - a) * t)); };
        for (uint32_t x = 0; x < image.width; ++x)
        {
            unsigned char* p = At(image, x, y);
            p[0] = mix(top.r, bottom.r);
            p[1] = mix(top.g, bottom.g);
            p[2] = mix(top.b, bottom.b);
            // The gradient's alpha scales the shape's own and is rounded down: 200 * 128 / 255
            // gives 100. Pixels outside the shape stay at 0.
            p[3] = static_cast<unsigned char>(p[3] * mix(top.a, bottom.a) / 255);
        }
    }
    return image;
}

RgbaImage Textured(const RgbaImage& shape, const RgbaImage& ground)
{
    RgbaImage image = shape;
    // Only the area common to both pictures is changed; beyond it the shape keeps its own colours
    // and alpha.
    for (uint32_t y = 0; y < std::min(image.height, ground.height); ++y)
        for (uint32_t x = 0; x < std::min(image.width, ground.width); ++x)
        {
            unsigned char* p = At(image, x, y);
            const unsigned char* g = At(ground, x, y);
            p[0] = g[0];
            p[1] = g[1];
            p[2] = g[2];
            p[3] = static_cast<unsigned char>(p[3] * g[3] / 255);
        }
    return image;
}

// Gives the same blur as the alpha channel of Blurred while passing over one channel, not four,
// and leaving out the colours.
std::string BlurredAlpha(const RgbaImage& image, float radius)
{
    const int box = BoxRadius(radius);
    const size_t count = size_t{image.width} * image.height;
    std::vector<float> data(count);
    for (size_t i = 0; i < count; ++i)
        data[i] = static_cast<unsigned char>(image.pixels[i * 4 + 3]) / 255.0f;
    for (int pass = 0; pass < 3; ++pass)
    {
        BoxPass(data, image.width, image.height, box, true, 1);
        BoxPass(data, image.width, image.height, box, false, 1);
    }
    std::string alpha(count, '\0');
    for (size_t i = 0; i < count; ++i)
        alpha[i] = static_cast<char>(std::lround(std::clamp(data[i], 0.0f, 1.0f) * 255.0f));
    return alpha;
}

RgbaImage Embossed(const RgbaImage& shape, float radius, float depth)
{
    return Embossed(shape, BlurredAlpha(shape, radius), radius, depth);
}

// softAlpha must hold one byte a pixel in row order for a picture of the shape's size. It supplies
// the slopes only: colours are shaded where they stand and the shape's own alpha is kept.
RgbaImage Embossed(const RgbaImage& shape, const std::string& softAlpha, float radius, float depth)
{
    RgbaImage image = shape;
    const auto alpha = [&softAlpha, &shape](int x, int y)
    {
        // Past the border the nearest pixel is repeated, so a shape touching the border gets no
        // false edge there.
        x = std::clamp(x, 0, static_cast<int>(shape.width) - 1);
        y = std::clamp(y, 0, static_cast<int>(shape.height) - 1);
        return static_cast<unsigned char>(
                   softAlpha[static_cast<size_t>(y) * shape.width + static_cast<size_t>(x)]) /
               255.0f;
    };
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x)
        {
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            // The slope of the softened edge, against a light from the top left.
            const float dx = alpha(ix + 1, iy) - alpha(ix - 1, iy);
            const float dy = alpha(ix, iy + 1) - alpha(ix, iy - 1);
            // Alpha rising to the right or downwards marks an edge facing the light. A wider blur
            // makes slopes shallower, which the radius makes up for: a slope of 0.1 at radius 10
            // gives 0.7, and at depth 0.5 a light of 0.35.
            const float light = std::clamp((dx + dy) * radius * 0.7f, -1.0f, 1.0f) * depth;
            unsigned char* p = At(image, x, y);
            for (int ch = 0; ch < 3; ++ch)
            {
                const float c = p[ch];
                // Light moves the colour towards white and shade towards black, so neither leaves
                // the range: at 0.35, 100 becomes 154, and at -0.35 it becomes 65.
                p[ch] = static_cast<unsigned char>(
                    std::lround(light > 0.0f ? c + (255.0f - c) * light : c * (1.0f + light)));
            }
        }
    return image;
}

RgbaImage Padded(const RgbaImage& image, uint32_t margin)
{
    // The margin counts on both sides: 100 by 40 with a margin of 8 becomes 116 by 56.
    RgbaImage padded = Plain(image.width + 2 * margin, image.height + 2 * margin, Colour{0, 0, 0, 0});
    DrawOver(padded, image, static_cast<int>(margin), static_cast<int>(margin));
    return padded;
}

void Vignette(RgbaImage& image, float strength)
{
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x)
        {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width) - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height) - 0.5f;
            // The distance is measured in fractions of each side, so the shading follows the
            // picture's proportions. At strength 0.4 the middle of a side keeps about 0.78 of its
            // colour (0.25 * 2.2 = 0.55), and the corners, where the clamp holds at 1, keep 0.6.
            const float k = 1.0f - strength * std::clamp((u * u + v * v) * 2.2f, 0.0f, 1.0f);
            unsigned char* p = At(image, x, y);
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<unsigned char>(std::lround(p[ch] * k));
        }
}

// Alpha is left alone. A factor above 1 brightens up to the limit: 200 * 1.5 is held at 255.
void Darken(RgbaImage& image, float factor)
{
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        for (size_t ch = 0; ch < 3; ++ch)
        {
            auto& c = reinterpret_cast<unsigned char&>(image.pixels[i + ch]);
            c = static_cast<unsigned char>(std::lround(std::clamp(c * factor, 0.0f, 255.0f)));
        }
}

// A width or height of 0 gives a picture without pixels.
RgbaImage Plain(uint32_t width, uint32_t height, Colour colour)
{
    RgbaImage image{width, height, std::string()};
    image.pixels.reserve(size_t{width} * height * 4);
    for (size_t i = 0, n = size_t{width} * height; i < n; ++i)
        image.pixels += {static_cast<char>(colour.r), static_cast<char>(colour.g),
                         static_cast<char>(colour.b), static_cast<char>(colour.a)};
    return image;
}
