#include "present/zelph_font_glyph_atlas.h"

#include "present/zelph_font_glyph_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

namespace
{
// One rendered glyph, kept from the measuring pass so that the drawing pass copies the same bitmap.
struct RenderedGlyph
{
    int m_nAdvance = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRows = 0;
    int m_nWidth = 0;
    std::vector<uint8_t> m_Bitmap; // m_nRows x m_nWidth, top row first
};

// The library and the face of one call.
class CFreeTypeSession
{
public:
    CFreeTypeSession() = default;
    ~CFreeTypeSession()
    {
        if (m_pFace != nullptr)
            FT_Done_Face(m_pFace);
        if (m_pLibrary != nullptr)
            FT_Done_FreeType(m_pLibrary);
    }
    CFreeTypeSession(const CFreeTypeSession&) = delete;
    CFreeTypeSession& operator=(const CFreeTypeSession&) = delete;

    bool Start() { return FT_Init_FreeType(&m_pLibrary) == 0; }
    bool OpenMemory(const void* face, size_t size)
    {
        return Start() && size <= static_cast<size_t>(LONG_MAX_FT) &&
               FT_New_Memory_Face(m_pLibrary, static_cast<const FT_Byte*>(face), static_cast<FT_Long>(size),
                                  0, &m_pFace) == 0 &&
               Usable();
    }
    FT_Face Face() const { return m_pFace; }

private:
    static constexpr long LONG_MAX_FT = 0x7FFFFFFFL;
    bool Usable() const
    {
        const FT_Long needed = FT_FACE_FLAG_SCALABLE | FT_FACE_FLAG_HORIZONTAL;
        return (m_pFace->face_flags & needed) == needed;
    }

    FT_Library m_pLibrary = nullptr;
    FT_Face m_pFace = nullptr;
};

// Whether a bitmap of that many columns and rows fits into the largest atlas.
bool FitsAtlas(FT_Pos columns, FT_Pos rows)
{
    return columns <= static_cast<FT_Pos>(ATLAS_WIDTH) && rows <= static_cast<FT_Pos>(ATLAS_MAX_HEIGHT);
}

// The glyph's bitmap, measured from its outline before it is rendered, is larger than the largest atlas.
bool OutlineTooLarge(FT_GlyphSlot slot)
{
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // In 26.6 pixels; the bitmap covers the box rounded outwards.
    const FT_Pos columns = ((box.xMax + 63) >> 6) - (box.xMin >> 6);
    const FT_Pos rows = ((box.yMax + 63) >> 6) - (box.yMin >> 6);
    return !FitsAtlas(columns, rows);
}

// A glyph that FreeType cannot load or render is empty, with no advance; false when its bitmap is larger
// than the largest atlas.
bool RenderGlyph(FT_Face face, uint32_t code, RenderedGlyph& glyph)
{
    glyph = RenderedGlyph{};
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return true;
    const FT_GlyphSlot slot = face->glyph;
    if (OutlineTooLarge(slot))
        return false;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return true;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A bitmap that starts further from the baseline than the atlas is tall needs a cell taller than it.
    const FT_Pos reach = static_cast<FT_Pos>(ATLAS_MAX_HEIGHT);
    if (!FitsAtlas(static_cast<FT_Pos>(bitmap.width), static_cast<FT_Pos>(bitmap.rows)) ||
        slot->bitmap_top > reach || slot->bitmap_top < -reach)
        return false;
    glyph.m_nAdvance = static_cast<int>(slot->advance.x >> 6);
    glyph.m_nLeft = slot->bitmap_left;
    glyph.m_nTop = slot->bitmap_top;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr)
        return true;
    glyph.m_nRows = static_cast<int>(bitmap.rows);
    glyph.m_nWidth = static_cast<int>(bitmap.width);
    glyph.m_Bitmap.resize(static_cast<size_t>(glyph.m_nRows) * glyph.m_nWidth);
    for (int r = 0; r < glyph.m_nRows; ++r)
    {
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
        std::memcpy(&glyph.m_Bitmap[static_cast<size_t>(r) * glyph.m_nWidth], row, glyph.m_nWidth);
    }
    return true;
}

uint32_t AtlasHeight(int needed)
{
    uint32_t height = ATLAS_MIN_HEIGHT;
    while (static_cast<int64_t>(height) < needed)
        height *= 2;
    return height;
}

// The glyph's coverage copied into its cell (columns [x0, x1), rows [y0, y1)), clipped to it.
void CopyCoverage(const RenderedGlyph& glyph, int baseline, int x, int x1, int y0, int y1, FontAtlas& atlas)
{
    for (int r = 0; r < glyph.m_nRows; ++r)
    {
        const int y = baseline - glyph.m_nTop + r;
        if (y < y0 || y >= y1)
            continue;
        for (int k = 0; k < glyph.m_nWidth; ++k)
        {
            const int column = x + glyph.m_nLeft + k;
            if (column < x || column >= x1)
                continue;
            atlas.m_Coverage[static_cast<size_t>(y) * ATLAS_WIDTH + column] =
                glyph.m_Bitmap[static_cast<size_t>(r) * glyph.m_nWidth + k];
        }
    }
}

ResultCode PackFace(FT_Face face, const uint32_t* codes, uint32_t count, uint8_t charSize, uint8_t spaceSize,
                    FontAtlas& atlas, int minTop, int minBelow)
{
    if (CZelphFont::FitPixelSize(face, charSize) == 0)
        return RESULT_FAIL;
    count = std::min(count, ATLAS_CELLS);
    // Every bitmap fits into the largest atlas, and so do all of them together.
    std::vector<RenderedGlyph> glyphs(count);
    size_t coverage = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (codes[i] != 0 && !RenderGlyph(face, codes[i], glyphs[i]))
            return RESULT_FAIL;
        coverage += glyphs[i].m_Bitmap.size();
        if (coverage > static_cast<size_t>(ATLAS_WIDTH) * ATLAS_MAX_HEIGHT)
            return RESULT_FAIL;
    }

    // Measuring: the cells left to right, the rows they need, the tallest part above and below the
    // baseline.
    const int width = static_cast<int>(ATLAS_WIDTH);
    const int padding = static_cast<int>(ATLAS_PADDING);
    int top = std::max(minTop, 0);
    int below = std::max(minBelow, 0);
    int rows = 1;
    std::vector<int> cellX(count);
    std::vector<int> cellRow(count);
    int x = padding;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (codes[i] == 0)
            continue;
        const RenderedGlyph& glyph = glyphs[i];
        const int cell = glyph.m_nAdvance + padding;
        if (x + cell > width && x > padding)
        {
            x = padding;
            ++rows;
        }
        cellX[i] = x;
        cellRow[i] = rows - 1;
        x += cell;
        top = std::max(top, glyph.m_nTop);
        below = std::max(below, glyph.m_nRows - glyph.m_nTop);
    }
    const int cellHeight = top + below + padding;
    const int64_t needed = static_cast<int64_t>(cellHeight) * rows + padding;
    if (needed > static_cast<int64_t>(ATLAS_MAX_HEIGHT))
        return RESULT_FAIL;
    atlas.m_nTop = top;
    atlas.m_nBelow = below;
    atlas.m_nHeight = AtlasHeight(static_cast<int>(needed));
    atlas.m_Coverage.assign(static_cast<size_t>(ATLAS_WIDTH) * atlas.m_nHeight, 0);
    std::fill(std::begin(atlas.m_aRects), std::end(atlas.m_aRects), GlyphRect{});

    // Drawing: each rectangle and its coverage.
    const float h = static_cast<float>(atlas.m_nHeight);
    const int height = static_cast<int>(atlas.m_nHeight);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (codes[i] == 0)
            continue;
        const RenderedGlyph& glyph = glyphs[i];
        const int baseline = top + padding + cellRow[i] * cellHeight;
        const int cellTop = baseline - top;
        GlyphRect& rect = atlas.m_aRects[i];
        rect.m_fUMin = static_cast<float>(cellX[i]) / ATLAS_WIDTH;
        rect.m_fUMax = static_cast<float>(cellX[i] + glyph.m_nAdvance + spaceSize) / ATLAS_WIDTH;
        rect.m_fVMin = static_cast<float>(cellTop) / h;
        rect.m_fVMax = rect.m_fVMin + static_cast<float>(top + below) / h;
        const int cellRight = std::min(cellX[i] + glyph.m_nAdvance + padding, width);
        CopyCoverage(glyph, baseline, cellX[i], cellRight, cellTop, std::min(cellTop + cellHeight, height),
                     atlas);
    }
    return RESULT_OK;
}
} // namespace

// The search is bounded: a zero size or a flat face gives 0, and n stays between 1 and 4 x size + 64.
uint32_t CZelphFont::FitPixelSize(FT_FaceRec_* face, uint8_t charSize)
{
    if (face == nullptr || charSize == 0)
        return 0;
    const FT_Pos boxHeight = face->bbox.yMax - face->bbox.yMin;
    if (boxHeight <= 0 || face->units_per_EM == 0)
        return 0;
    const FT_Pos target = static_cast<FT_Pos>(charSize) * 64;
    // The search stays within sizes a face of sensible proportions can need.
    const uint32_t largest = 4u * charSize + 64u;
    auto heightAt = [&](uint32_t n) -> FT_Pos
    {
        if (FT_Set_Pixel_Sizes(face, n, n) != 0)
            return -1;
        return FT_MulFix(boxHeight, face->size->metrics.y_scale);
    };
    uint32_t n = static_cast<uint32_t>(static_cast<uint64_t>(charSize) * face->units_per_EM /
                                       static_cast<uint64_t>(boxHeight));
    n = std::clamp(n, 1u, largest);
    FT_Pos h = heightAt(n);
    if (h < 0)
        return 0;
    while (h < target && n < largest)
        if ((h = heightAt(++n)) < 0)
            return 0;
    while (h > target && n > 1)
        if ((h = heightAt(--n)) < 0)
            return 0;
    return n;
}

ResultCode RenderFontAtlas(const void* face, size_t size, const uint32_t* codes, uint32_t count,
                           uint8_t charSize, uint8_t spaceSize, FontAtlas& atlas, int minTop, int minBelow)
{
    CFreeTypeSession session;
    if (face == nullptr || !session.OpenMemory(face, size))
        return RESULT_FAIL;
    return PackFace(session.Face(), codes, count, charSize, spaceSize, atlas, minTop, minBelow);
}

ResultCode RenderGlyphTableAtlas(const void* face, size_t size, uint8_t charSize, uint8_t spaceSize,
                                 FontAtlas& atlas)
{
    uint32_t codes[ATLAS_CELLS];
    for (uint32_t i = 0; i < ATLAS_CELLS; ++i)
        codes[i] = GLYPH_FILE_FIRST_CODE + i;
    return RenderFontAtlas(face, size, codes, ATLAS_CELLS, charSize, spaceSize, atlas);
}

FontMetrics AtlasMetrics(const FontAtlas& atlas, uint8_t charSize)
{
    return FontMetrics{
        charSize, {0, 0, 0}, static_cast<float>(ATLAS_WIDTH), static_cast<float>(atlas.m_nHeight)};
}

std::vector<uint8_t> AtlasToRgba(const FontAtlas& atlas)
{
    std::vector<uint8_t> texels(atlas.m_Coverage.size() * 4);
    for (size_t i = 0; i < atlas.m_Coverage.size(); ++i)
    {
        texels[i * 4 + 0] = 255;
        texels[i * 4 + 1] = 255;
        texels[i * 4 + 2] = 255;
        texels[i * 4 + 3] = atlas.m_Coverage[i];
    }
    return texels;
}

std::vector<uint8_t> AtlasBottomUp(const FontAtlas& atlas)
{
    std::vector<uint8_t> rows(atlas.m_Coverage.size());
    for (uint32_t k = 0; k < atlas.m_nHeight; ++k)
        std::memcpy(&rows[static_cast<size_t>(k) * ATLAS_WIDTH],
                    &atlas.m_Coverage[static_cast<size_t>(atlas.m_nHeight - 1 - k) * ATLAS_WIDTH],
                    ATLAS_WIDTH);
    return rows;
}
