/*
 * Turns a font face into atlas images and the tables that describe them. For a charset,
 * ParseCharsetDescription makes the page list, FillSymbolPages gives the symbol pages their codes,
 * and BuildCharsetAtlas renders the pages; the filling has to come between the other two, because
 * symbol pages are parsed without codes. BuildGlyphAtlas is a separate path for a single atlas and
 * needs no page list. Both builders encode their images through EncodeAtlasPng.
 */
#include "tools/file_writers/font_atlas_writer.h"

#include "present/zelph_font_glyph_file.h"
#include "tools/file_writers/image_writers.h"

#include <algorithm>

#include <sstream>

namespace
{
bool IsControlCode(uint32_t code)
{
    return code < 32 || (code >= 127 && code < 160);
}

// Appends the codes of one range, both ends included: "20-7E" adds 95 codes. A word without a dash
// is a range of one code.
bool ParseRange(const std::string& word, std::vector<uint16_t>& codes)
{
    const size_t dash = word.find('-');
    const std::string first = word.substr(0, dash);
    const std::string last = dash == std::string::npos ? first : word.substr(dash + 1);
    size_t used = 0;
    unsigned long from = 0;
    unsigned long to = 0;
    try
    {
        from = std::stoul(first, &used, 16);
        if (used != first.size())
            return false;
        to = std::stoul(last, &used, 16);
        if (used != last.size())
            return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
    // Tested before the loop, so a bad range adds nothing, and each code that is added fits 16
    // bits.
    if (from > to || to > 0xFFFF)
        return false;
    for (unsigned long code = from; code <= to; ++code)
        codes.push_back(static_cast<uint16_t>(code));
    return true;
}
} // namespace

std::vector<CharsetPageSpec> ParseCharsetDescription(const std::string& text, std::string* error)
{
    std::vector<CharsetPageSpec> pages;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        CharsetPageSpec page;
        page.m_bFromSymbols = keyword == "symbols";
        std::string mask;
        bool good = (keyword == "page" || page.m_bFromSymbols) && static_cast<bool>(words >> mask);
        if (good)
        {
            size_t used = 0;
            try
            {
                page.m_nScriptMask = static_cast<uint32_t>(std::stoul(mask, &used, 0));
            }
            catch (const std::exception&)
            {
                // The mask word is never empty here, so a used length of 0 makes the comparison
                // below fail.
                used = 0;
            }
            good = used == mask.size();
        }
        // Any range on a symbols line is an error, as its cells come from the symbol map.
        for (std::string range; good && words >> range;)
            good = !page.m_bFromSymbols && ParseRange(range, page.m_Codes);
        // One comparison covers both kinds: a "page" line must have produced codes and a "symbols"
        // line must have none. The page limit is tested before this page is added.
        if (!good || page.m_Codes.empty() != page.m_bFromSymbols ||
            page.m_Codes.size() > CHARSET_PAGE_CELLS || pages.size() == CHARSET_MAX_PAGES)
        {
            if (error != nullptr)
                *error = "line " + std::to_string(number) +
                         ": expected page <mask> <hex>-<hex>... (at most 256 cells) or symbols <mask>";
            // Pages already read are dropped as well. A text without any page also returns an
            // empty list but leaves error untouched, which is how a caller can tell the two apart.
            return {};
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

bool FillSymbolPages(const std::vector<uint16_t>& symbols, std::vector<CharsetPageSpec>& pages)
{
    for (uint32_t code = CHARSET_PAGE_CELLS; code < symbols.size(); ++code)
    {
        // Symbol 515 is page 2, cell 3.
        const uint32_t page = symbols[code] / CHARSET_PAGE_CELLS;
        const uint32_t cell = symbols[code] % CHARSET_PAGE_CELLS;
        if (page == 0)
            continue; // a code nothing uses shares a symbol of the first page
        if (page >= pages.size() || !pages[page].m_bFromSymbols)
            return false;
        std::vector<uint16_t>& codes = pages[page].m_Codes;
        // Grows the page only as far as the cell needs, with code 0 in the gaps: cell 3 on an
        // empty page makes four cells. The cell is below 256, so the page limit holds. If two
        // codes share a symbol, the higher one stays.
        if (codes.size() <= cell)
            codes.resize(cell + 1, 0);
        codes[cell] = static_cast<uint16_t>(code);
    }
    return true;
}

std::string EncodeAtlasPng(const FontAtlas& atlas)
{
    const std::vector<uint8_t> texels = AtlasToRgba(atlas);
    return EncodeRgbaPng(ATLAS_WIDTH, atlas.m_nHeight, std::string(texels.begin(), texels.end()));
}

ResultCode BuildGlyphAtlas(const std::vector<uint8_t>& face, uint8_t charSize, uint8_t spaceSize,
                           GlyphAtlasFiles& files)
{
    FontAtlas atlas;
    if (Failed(RenderGlyphTableAtlas(face.data(), face.size(), charSize, spaceSize, atlas)))
        return RESULT_FAIL;
    files.m_nHeight = atlas.m_nHeight;
    files.m_Table = BuildGlyphFile(atlas.m_aRects, AtlasMetrics(atlas, charSize));
    files.m_Png = EncodeAtlasPng(atlas);
    // An empty PNG string marks a failed encoding; the height and table have been filled in by
    // then.
    return files.m_Png.empty() ? RESULT_FAIL : RESULT_OK;
}

ResultCode BuildCharsetAtlas(const std::vector<uint8_t>& face, const std::vector<CharsetPageSpec>& pages,
                             uint8_t charSize, uint8_t spaceSize, CharsetAtlasFiles& files)
{
    if (pages.size() > CHARSET_MAX_PAGES)
        return RESULT_FAIL;
    // Every page is packed with the tallest extents of all, so that a line mixing pages keeps one
    // baseline and one glyph height.
    std::vector<std::vector<uint32_t>> codes(pages.size(), std::vector<uint32_t>(ATLAS_CELLS, 0));
    int top = 0;
    int below = 0;
    for (size_t p = 0; p < pages.size(); ++p)
    {
        // Control codes become 0 only in this copy for the renderer; the page's own list is left
        // unchanged.
        for (size_t cell = 0; cell < pages[p].m_Codes.size() && cell < ATLAS_CELLS; ++cell)
            codes[p][cell] = IsControlCode(pages[p].m_Codes[cell]) ? 0 : pages[p].m_Codes[cell];
        FontAtlas atlas;
        // This first pass serves only to measure and its atlas is thrown away. With page tops of
        // 20 and 24, both pages are later rendered with 24.
        if (Failed(RenderFontAtlas(face.data(), face.size(), codes[p].data(), ATLAS_CELLS, charSize,
                                   spaceSize, atlas)))
            return RESULT_FAIL;
        top = std::max(top, atlas.m_nTop);
        below = std::max(below, atlas.m_nBelow);
    }
    CharsetData data;
    data.m_nTextureCount = static_cast<uint32_t>(pages.size());
    // Clears the images of an earlier call, so that the list holds one per page.
    files.m_PagePngs.clear();
    for (size_t p = 0; p < pages.size(); ++p)
    {
        FontAtlas atlas;
        // The codes are the same as in the first pass, now with the shared extents passed in.
        if (Failed(RenderFontAtlas(face.data(), face.size(), codes[p].data(), ATLAS_CELLS, charSize,
                                   spaceSize, atlas, top, below)))
            return RESULT_FAIL;
        CharsetPage page;
        page.m_nScriptMask = pages[p].m_nScriptMask;
        // The remap table keeps the original codes, control codes included, so each cell still
        // names its character.
        page.m_Remap = pages[p].m_Codes;
        data.m_Pages.push_back(std::move(page));
        // Pages, rectangles, metrics and images are all appended in page order, which is what ties
        // them together.
        data.m_Rects.insert(data.m_Rects.end(), std::begin(atlas.m_aRects), std::end(atlas.m_aRects));
        data.m_Metrics.push_back(AtlasMetrics(atlas, charSize));
        files.m_PagePngs.push_back(EncodeAtlasPng(atlas));
        if (files.m_PagePngs.back().empty())
            return RESULT_FAIL;
    }
    // Reached only when every page has rendered and encoded; an earlier failure leaves m_Charset
    // as it was, though m_PagePngs may be partly filled.
    files.m_Charset = BuildCharsetFile(data);
    return RESULT_OK;
}
