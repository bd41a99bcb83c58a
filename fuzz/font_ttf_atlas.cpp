// Reads fuzzed bytes as a TrueType font packed into a glyph atlas: byte 0 gives the character size (1 to
// 64 from its low six bits), byte 1 the space size, bytes 2 to 9 eight character codes (32 plus the byte;
// 0 stands for no code), the rest is the face. A packed atlas is a power of two rows high, its coverage
// fills it, and every cell lies inside its rows, right of the padded row start; a refused face packs
// nothing. A byte 0 of 0xF8 or more makes the face a font's archive entry instead, read and packed as the
// whole glyph table at size 8 to 36 (256 glyphs: slow, so kept rare); the font has no engine, so no
// texture is made.
#include "core/world_private.h"
#include "fuzz/fuzz_check.h"
#include "present/zelph_font.h"
#include "present/zelph_font_glyph_atlas.h"
#include "present/zelph_font_glyph_file.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
constexpr size_t kHeaderSize = 10;
constexpr uint32_t kCodes = 8;

void CheckCell(const GlyphRect& rect)
{
    Check(rect.m_fUMin >= static_cast<float>(ATLAS_PADDING) / ATLAS_WIDTH && rect.m_fUMin < 1.0f);
    Check(rect.m_fUMax >= rect.m_fUMin);
    Check(rect.m_fVMin >= 0.0f && rect.m_fVMin <= rect.m_fVMax && rect.m_fVMax <= 1.0f);
}

bool IsEmpty(const GlyphRect& rect)
{
    return rect.m_fUMin == 0.0f && rect.m_fUMax == 0.0f && rect.m_fVMin == 0.0f && rect.m_fVMax == 0.0f;
}

void PackCodes(const uint8_t* data, uint8_t charSize, const std::vector<uint8_t>& face)
{
    uint32_t codes[kCodes];
    for (uint32_t i = 0; i < kCodes; ++i)
        codes[i] = data[2 + i] == 0 ? 0 : 32u + data[2 + i];
    FontAtlas atlas;
    if (Failed(RenderFontAtlas(face.data(), face.size(), codes, kCodes, charSize, data[1], atlas)))
    {
        Check(atlas.m_nHeight == 0 && atlas.m_Coverage.empty());
        return;
    }
    const uint32_t height = atlas.m_nHeight;
    Check(height >= ATLAS_MIN_HEIGHT && (height & (height - 1)) == 0);
    Check(atlas.m_Coverage.size() == static_cast<size_t>(ATLAS_WIDTH) * height);
    for (uint32_t i = 0; i < ATLAS_CELLS; ++i)
    {
        if (i >= kCodes || codes[i] == 0)
            Check(IsEmpty(atlas.m_aRects[i]));
        else
            CheckCell(atlas.m_aRects[i]);
    }
    Check(AtlasBottomUp(atlas).size() == atlas.m_Coverage.size());
}

void PackArchiveFont(const uint8_t* data, uint8_t charSize, std::vector<uint8_t>& face)
{
    static CWorldPrivate world{};
    // The archive entry found last: the whole face from the file's start.
    PackerRecord record{};
    record.m_pFile = fmemopen(face.data(), face.size(), "rb");
    if (record.m_pFile == nullptr)
        return;
    record.m_nEntrySize = static_cast<uint32_t>(face.size());
    record.m_szEntryName[0] = u'f';
    CZelphFont font(&world);
    font.m_pGlyphs = new GlyphRect[FONT_GLYPH_COUNT]{};
    font.m_pMetrics = new FontMetrics{};
    font.LoadFontTTFFromPacker(&record, charSize, data[1]);
    std::fclose(record.m_pFile);

    const float height = font.m_pMetrics->m_fAtlasHeight;
    Check(height == 0.0f || (height >= ATLAS_MIN_HEIGHT && font.m_pMetrics->m_fAtlasWidth == ATLAS_WIDTH));
    for (uint32_t code = GLYPH_FILE_FIRST_CODE; code < FONT_GLYPH_COUNT; ++code)
    {
        if (!IsEmpty(font.m_pGlyphs[code]))
            CheckCell(font.m_pGlyphs[code]);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size <= kHeaderSize)
        return 0;
    // The face in a block of its own, so that a read past it shows.
    std::vector<uint8_t> face(data + kHeaderSize, data + size);
    if (data[0] >= 0xF8)
        PackArchiveFont(data, static_cast<uint8_t>(8 + (data[0] & 7) * 4), face);
    else
        PackCodes(data, static_cast<uint8_t>(1 + data[0] % 64), face);
    return 0;
}
