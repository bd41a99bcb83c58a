// Reads fuzzed bytes as a glyph table from memory; the font keeps codes 0 to 31 empty and takes
// rectangles and metrics only from a whole table.
#include "fuzz/fuzz_check.h"
#include "present/zelph_font.h"
#include "present/zelph_font_glyph_file.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The glyph table and metrics a loaded font has, without a 3D engine.
    CZelphFont font(nullptr);
    font.m_pGlyphs = new GlyphRect[FONT_GLYPH_COUNT]();
    font.m_pMetrics = new FontMetrics();
    const ResultCode result = font.MakeGlyphTableFromAddress(data, static_cast<uint32_t>(size));
    for (uint32_t code = 0; code < GLYPH_FILE_FIRST_CODE; ++code)
        Check(IsEmptyGlyph(font.m_pGlyphs[code]));
    if (Failed(result))
    {
        // A refused table stores nothing.
        for (uint32_t code = 0; code < FONT_GLYPH_COUNT; ++code)
            Check(IsEmptyGlyph(font.m_pGlyphs[code]));
        Check(font.m_pMetrics->m_nReferenceSize == 0);
        return 0;
    }
    Check(size == GLYPH_FILE_SIZE);
    Check(font.m_pMetrics->m_nReferenceSize != 0 && font.m_pMetrics->m_fAtlasWidth > 0.0f);
    return 0;
}
