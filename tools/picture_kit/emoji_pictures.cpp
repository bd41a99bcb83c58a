// Colour emoji through FreeType: the font's largest bitmap strike, glyphs loaded in colour (BGRA,
// premultiplied), sequences shaped by HarfBuzz into the font's ligature glyphs.
#include "tools/picture_kit/picture_sources.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

const char* const kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

namespace
{
// Owns the FreeType library, the face and the HarfBuzz font made from it. Render shapes a sequence
// into glyph numbers first, then loads and copies the glyphs one at a time.
class EmojiFont
{
public:
    EmojiFont()
    {
        const PictureCredit& credit = CreditOf(kEmojiFont);
        if (FT_Init_FreeType(&m_Library) != 0)
            throw PictureSourceError("FreeType cannot start");
        if (FT_New_Face(m_Library, kEmojiFont, 0, &m_Face) != 0)
            throw PictureSourceError(std::string("emoji font ") + kEmojiFont + " cannot be opened: install " +
                                     credit.package + " (tools/setup.sh)");
        if (!FT_HAS_COLOR(m_Face) || m_Face->num_fixed_sizes < 1)
            throw PictureSourceError(std::string("emoji font ") + kEmojiFont + " has no colour bitmaps");
        // Starting from the largest strike gives Emoji the most detail to scale from.
        int largest = 0;
        for (int i = 1; i < m_Face->num_fixed_sizes; ++i)
            if (m_Face->available_sizes[i].height > m_Face->available_sizes[largest].height)
                largest = i;
        if (FT_Select_Size(m_Face, largest) != 0)
            throw PictureSourceError(std::string("emoji font ") + kEmojiFont + ": no strike can be chosen");
        // The strike must be chosen before this call, because HarfBuzz takes its scale from the
        // face's current size. The font also holds its own reference to the face.
        m_Font = hb_ft_font_create_referenced(m_Face);
    }
    // Released in reverse order: the font uses the face, and the face belongs to the library.
    ~EmojiFont()
    {
        if (m_Font != nullptr)
            hb_font_destroy(m_Font);
        if (m_Face != nullptr)
            FT_Done_Face(m_Face);
        if (m_Library != nullptr)
            FT_Done_FreeType(m_Library);
    }
    // A copy would release the same handles a second time.
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    // The glyphs of the shaped sequence, side by side on their common baseline.
    RgbaImage Render(const std::u32string& sequence)
    {
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(sequence.data()),
                            static_cast<int>(sequence.size()), 0, static_cast<int>(sequence.size()));
        // Shaping needs a direction and script, which are guessed here from the code points.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(m_Font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        // After shaping, codepoint holds a glyph number of the font, no longer a Unicode value.
        // The numbers are copied because the infos belong to the buffer, which is destroyed below.
        std::vector<uint32_t> glyphs;
        for (unsigned i = 0; i < count; ++i)
            glyphs.push_back(infos[i].codepoint);
        hb_buffer_destroy(buffer);

        std::vector<RgbaImage> parts;
        int ascent = 0, descent = 0;
        std::vector<int> tops;
        for (uint32_t glyph : glyphs)
        {
            // One missing glyph gives up the whole sequence, so that Emoji throws instead of
            // showing a part of it.
            if (glyph == 0)
                return RgbaImage(); // a code point the font lacks
            if (FT_Load_Glyph(m_Face, glyph, FT_LOAD_COLOR) != 0)
                continue;
            // This refers to the face's single glyph slot, which the next load overwrites, so the
            // pixels are copied into a part of their own.
            const FT_Bitmap& bitmap = m_Face->glyph->bitmap;
            if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0)
                continue; // joiners and selectors left as blank glyphs
            RgbaImage part{bitmap.width, bitmap.rows,
                           std::string(size_t{bitmap.width} * bitmap.rows * 4, '\0')};
            for (uint32_t y = 0; y < bitmap.rows; ++y)
            {
                // Rows are stepped by pitch, since a row in memory may be longer than its pixels.
                const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
                for (uint32_t x = 0; x < bitmap.width; ++x)
                {
                    const unsigned char* bgra = row + x * 4;
                    char* out = &part.pixels[(size_t{y} * bitmap.width + x) * 4];
                    const unsigned a = bgra[3];
                    if (a == 0)
                        continue;
                    // Undoes the premultiplication, rounding to nearest: a stored 64 at alpha 128
                    // gives (16320 + 64) / 128 = 128. Alpha 0 has been skipped above, as it would
                    // divide by zero, and leaves the pixel transparent black.
                    const auto straight = [a](unsigned c)
                    { return static_cast<char>(std::min(255u, (c * 255u + a / 2) / a)); };
                    out[0] = straight(bgra[2]);
                    out[1] = straight(bgra[1]);
                    out[2] = straight(bgra[0]);
                    out[3] = static_cast<char>(a);
                }
            }
            // The number of rows above the baseline; the rest of the bitmap hangs below it. Tops
            // of 100 and 90 with 120 rows each give ascent 100 and descent 30, so the line is 130
            // high and the second part starts 10 rows down.
            const int top = m_Face->glyph->bitmap_top;
            ascent = std::max(ascent, top);
            descent = std::max(descent, static_cast<int>(bitmap.rows) - top);
            tops.push_back(top);
            parts.push_back(std::move(part));
        }
        // Every glyph was blank or failed to load; the empty image tells Emoji so.
        if (parts.empty())
            return RgbaImage();
        uint32_t width = 0;
        for (const RgbaImage& part : parts)
            width += part.width;
        RgbaImage line{width, static_cast<uint32_t>(ascent + descent),
                       std::string(size_t{width} * static_cast<uint32_t>(ascent + descent) * 4, '\0')};
        int x = 0;
        for (size_t i = 0; i < parts.size(); ++i)
        {
            DrawOver(line, parts[i], x, ascent - tops[i]);
            x += static_cast<int>(parts[i].width);
        }
        return line;
    }

private:
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    hb_font_t* m_Font = nullptr;
};

// The font is opened at the first call and kept until the program ends. If opening throws, the
// next call tries again. All callers share the one face and its glyph slot, so two renders must
// not run at the same time.
EmojiFont& Font()
{
    static EmojiFont font;
    return font;
}

// Lists the code points for the error text, such as "U+1F1EB U+1F1F7".
std::string Describe(const std::u32string& sequence)
{
    std::string text;
    for (char32_t c : sequence)
    {
        char code[16];
        std::snprintf(code, sizeof code, "%sU+%04X", text.empty() ? "" : " ", static_cast<unsigned>(c));
        text += code;
    }
    return text;
}
} // namespace

RgbaImage Emoji(const std::u32string& sequence, uint32_t size)
{
    const RgbaImage glyph = Font().Render(sequence);
    if (glyph.Empty())
        throw PictureSourceError("emoji font " + std::string(kEmojiFont) + " has no colour glyph for " +
                                 Describe(sequence));
    // Fit the longer side to the square, keep the proportions, centre.
    const float fit = static_cast<float>(size) / static_cast<float>(std::max(glyph.width, glyph.height));
    // A glyph of 136 x 128 in a square of 64 becomes 64 x 60 and sits 2 rows down. The lower bound
    // of 1 keeps a very thin glyph from vanishing.
    const auto width = std::max(1u, static_cast<uint32_t>(static_cast<float>(glyph.width) * fit + 0.5f));
    const auto height = std::max(1u, static_cast<uint32_t>(static_cast<float>(glyph.height) * fit + 0.5f));
    RgbaImage square{size, size, std::string(size_t{size} * size * 4, '\0')};
    DrawOver(square, Scaled(glyph, width, height), static_cast<int>(size - width) / 2,
             static_cast<int>(size - height) / 2);
    return square;
}

RgbaImage Emoji(char32_t codePoint, uint32_t size)
{
    return Emoji(std::u32string(1, codePoint), size);
}
