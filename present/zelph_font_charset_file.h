#pragma once
// The ".charset" file of a paged font (little-endian): u16 version 6, u32 page count P, u32 texture count
// T, P page records {u32 script mask, u32 second value, u32 n, n x u16 remap table}, P x 256 glyph
// rectangles, P FontMetrics records.
#include "core/result.h"
#include "present/zelph_font.h"

#include <cstdint>
#include <vector>

class CStream;

constexpr uint16_t CHARSET_FILE_VERSION = 6;
constexpr uint32_t CHARSET_PAGE_CELLS = 256;
// Symbols are u16: page s div 256 never passes 255.
constexpr uint32_t CHARSET_MAX_PAGES = 256;

struct CharsetPage
{
    uint32_t m_nScriptMask = 0;
    uint32_t m_nValue = 0; // kept and copied, not used
    // The character code of cells 0 to n - 1.
    std::vector<uint16_t> m_Remap;
};

struct CharsetData
{
    uint32_t m_nTextureCount = 0;
    std::vector<CharsetPage> m_Pages;
    std::vector<GlyphRect> m_Rects;     // pages x 256, symbol s at s
    std::vector<FontMetrics> m_Metrics; // one per page
};

// Reads a whole file into data; RESULT_FAIL (data untouched) on a short read, another version, more than
// 256 pages or textures, a remap table longer than a page, or page metrics that cannot be measured with.
ResultCode ReadCharsetFile(CStream* stream, CharsetData& data);
std::vector<uint8_t> BuildCharsetFile(const CharsetData& data);
