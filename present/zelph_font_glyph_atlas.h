#pragma once
// Glyph atlases rendered with FreeType: up to 256 characters packed left to right in rows of cells into
// one 8-bit coverage image 1,024 texels wide, with the cell rectangle of each character in texture
// coordinates (v = 0 at the top row). The TrueType fonts, the glyph-atlas writer and the charset tools
// all pack through here.
#include "core/result.h"
#include "engine3d/texture.h"
#include "present/zelph_font.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t ATLAS_WIDTH = 1024;
constexpr uint32_t ATLAS_CELLS = 256;
// Texels left free at the row starts, between cells and below each row.
constexpr uint32_t ATLAS_PADDING = 10;
constexpr uint32_t ATLAS_MIN_HEIGHT = 16;
// The tallest atlas: the largest power of two that the 16-bit height of a written atlas picture holds.
// A face whose glyphs need more is refused.
constexpr uint32_t ATLAS_MAX_HEIGHT = 32768;
// Shared textures of every font atlas: linear filters, alpha.
constexpr uint32_t FONT_TEXTURE_FLAGS = TEXTURE_SHARED;
constexpr uint32_t FONT_TEXTURE_FORMAT =
    TEXTURE_FORMAT_MIN_LINEAR | TEXTURE_FORMAT_MAG_LINEAR | TEXTURE_FORMAT_ALPHA;

struct FontAtlas
{
    uint32_t m_nHeight = 0;
    // The tallest part above the baseline and below it, in pixels: every cell spans both.
    int m_nTop = 0;
    int m_nBelow = 0;
    // ATLAS_WIDTH x m_nHeight coverage bytes, top row first.
    std::vector<uint8_t> m_Coverage;
    // Cell i holds the i-th code asked for; cells past the codes stay empty.
    GlyphRect m_aRects[ATLAS_CELLS] = {};
};

// Renders the codes (at most ATLAS_CELLS) of a TrueType face held in memory at
// charSize and packs them (a code 0 leaves its cell empty); spaceSize widens every rectangle to the right.
// RESULT_FAIL when FreeType cannot start, the face cannot be opened or is not scalable with horizontal
// metrics, the size cannot be fitted, or a glyph's bitmap or the packed cells need more than
// ATLAS_WIDTH x ATLAS_MAX_HEIGHT texels; a refused face leaves the atlas as it was.
// Cells span at least minTop above and minBelow below the baseline, so that atlases packed with the
// extents of another keep its cell height.
ResultCode RenderFontAtlas(const void* face, size_t size, const uint32_t* codes, uint32_t count,
                           uint8_t charSize, uint8_t spaceSize, FontAtlas& atlas, int minTop = 0,
                           int minBelow = 0);
// The atlas of a glyph table: the codes 32 to 287.
ResultCode RenderGlyphTableAtlas(const void* face, size_t size, uint8_t charSize, uint8_t spaceSize,
                                 FontAtlas& atlas);

// Reference size charSize, the atlas's width and height.
FontMetrics AtlasMetrics(const FontAtlas& atlas, uint8_t charSize);
// The coverage as 32-bit texels (255, 255, 255, coverage), top row first.
std::vector<uint8_t> AtlasToRgba(const FontAtlas& atlas);
// The coverage with its rows in the order of the system's pixel buffers: bottom row first.
std::vector<uint8_t> AtlasBottomUp(const FontAtlas& atlas);
