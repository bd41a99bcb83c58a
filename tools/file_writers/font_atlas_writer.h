#pragma once
// Writers of the font files that the presentation layer reads: glyph atlases (a ".glyph" table and its PNG)
// and paged charset atlases (a ".charset" file and one PNG per page), rendered with FreeType from a
// TrueType face.
#include "present/zelph_font_charset_file.h"
#include "present/zelph_font_glyph_atlas.h"

#include <cstdint>
#include <string>
#include <vector>

// One page of a charset font: its script mask and the character code of each cell (the remap table).
struct CharsetPageSpec
{
    uint32_t m_nScriptMask = 0;
    std::vector<uint16_t> m_Codes;
    // The cells come from the symbol map of the string tables (FillSymbolPages).
    bool m_bFromSymbols = false;
};

// A charset description: one line per page, "page <script mask> <first>-<last> ..." (the ranges in
// hexadecimal, at most 256 cells a page) or "symbols <script mask>" (the page takes the characters whose
// symbol the string tables put on it); '#' starts a comment. Empty on a malformed line.
std::vector<CharsetPageSpec> ParseCharsetDescription(const std::string& text, std::string* error);

// Fills the symbol pages from a symbol map (character code to symbol, page x 256 + cell): page p holds
// the codes from 256 on whose symbol is on page p, by cell. False when the map puts a symbol on a page
// that is not a symbol page.
bool FillSymbolPages(const std::vector<uint16_t>& symbols, std::vector<CharsetPageSpec>& pages);

// The atlas as a PNG of 32-bit texels (255, 255, 255, coverage), top row first.
std::string EncodeAtlasPng(const FontAtlas& atlas);

struct GlyphAtlasFiles
{
    uint32_t m_nHeight = 0;
    std::vector<uint8_t> m_Table; // the ".glyph" bytes
    std::string m_Png;
};
// The glyph atlas of the codes 32 to 287; RESULT_FAIL when the face cannot be rendered.
ResultCode BuildGlyphAtlas(const std::vector<uint8_t>& face, uint8_t charSize, uint8_t spaceSize,
                           GlyphAtlasFiles& files);

struct CharsetAtlasFiles
{
    std::vector<uint8_t> m_Charset; // the ".charset" bytes
    std::vector<std::string> m_PagePngs;
};
// One atlas per page, control codes (below 32 and 127 to 159) left without glyph; RESULT_FAIL when the
// face cannot be rendered or there are more pages than a charset holds.
ResultCode BuildCharsetAtlas(const std::vector<uint8_t>& face, const std::vector<CharsetPageSpec>& pages,
                             uint8_t charSize, uint8_t spaceSize, CharsetAtlasFiles& files);
