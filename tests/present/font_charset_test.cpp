// Paged charset fonts: the ".charset" file, one batch per page, remapping, page textures and widths.
#include "present/zelph_font_charset_file.h"
#include "present/zelph_font_glyph_file.h"
#include "tests/present/font_atlas_fixture.h"
#include "tools/engine3d_recording/texture_recording.h"
#include "tools/file_writers/font_atlas_writer.h"
#include "tools/file_writers/string_table_writer.h"

#include <cstring>

namespace
{

// Builds small paged charset files in memory, reads them into a font on a recording 3D module, and
// checks the geometry, text lengths and results that come back. A symbol is page * 256 + cell: the
// high part picks the page's metrics, remap table and draw batch, the whole number picks the glyph
// rectangle. Loading has to come before reading a file, since it sets how many quads a page can
// hold. The last test feeds the same reader from the atlas writer instead of from hand-made data.
constexpr uint16_t PAGE = 256;
// Page 1, cell 0 and cell 1 (its remap table holds two codes).
constexpr char16_t OE = PAGE + 0;
// Symbol 257 is cell 1 of page 1, so it draws rectangle 257 and remaps to entry 1 of that page's
// table, 0x20AC.
constexpr char16_t EURO = PAGE + 1;

// Two pages: page 0 (script mask 3) reference size 10 over 100 texels, 'A' one unit wide, the space one;
// page 1 (mask 1) reference size 20 over 100 texels, both cells a half unit wide.
CharsetData TwoPages(uint32_t textures = 2)
{
    // Widths follow from the rectangles: (u range) * atlas width / reference size. For 'A' that is
    // 0.1 * 100 / 10 = 1 unit, for OE 0.1 * 100 / 20 = 0.5. The u ranges are equal on purpose, so
    // a wrong page's metrics show up as a doubled or halved width.
    CharsetData data;
    data.m_nTextureCount = textures;
    data.m_Pages.resize(2);
    data.m_Pages[0].m_nScriptMask = 3;
    // Page 0 maps its first 128 cells to themselves and has no entry for cells 128 to 255, which
    // the remap test uses with code 200.
    for (uint16_t code = 0; code < 128; ++code)
        data.m_Pages[0].m_Remap.push_back(code);
    data.m_Pages[1].m_nScriptMask = 1;
    data.m_Pages[1].m_nValue = 7;
    data.m_Pages[1].m_Remap = {0x152, 0x20AC};
    // Rectangles are indexed by symbol across both pages, 512 in all, whether or not a cell is
    // used.
    data.m_Rects.resize(2 * PAGE);
    data.m_Rects[u'A'] = GlyphRect{0.0f, 0.0f, 0.1f, 0.5f};
    data.m_Rects[u' '] = GlyphRect{0.1f, 0.0f, 0.2f, 0.5f};
    data.m_Rects[OE] = GlyphRect{0.0f, 0.5f, 0.1f, 1.0f};
    data.m_Rects[EURO] = GlyphRect{0.1f, 0.5f, 0.2f, 1.0f};
    // One metrics record per page, in page order: reference size, three padding bytes, atlas width
    // and atlas height.
    data.m_Metrics = {FontMetrics{10, {0, 0, 0}, 100.0f, 16.0f}, FontMetrics{20, {0, 0, 0}, 100.0f, 16.0f}};
    return data;
}

class CharsetFontTest : public CAtlasFontFixture
{
protected:
    // 64 is the quad room of one page, not of the whole font: two pages give 2 * 64 quads.
    void SetUp() override { ASSERT_EQ(m_Charset.Load(FONT_LOAD_SCREEN, 64), RESULT_OK); }

    // Returns the result instead of asserting it, because the damaged-file test expects failures
    // from the same call.
    ResultCode Read(const std::vector<uint8_t>& bytes)
    {
        return m_Charset.MakeFontCharsetFromAddress(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    // Reads back the batch that the last draw left for one page. It uses EXPECT and not ASSERT,
    // since an ASSERT needs a function returning void.
    C3DBatch Batch(uint32_t page)
    {
        C3DBatch batch{};
        EXPECT_EQ(CharsetQuads()->GetBatchRecord(page, &batch), RESULT_OK);
        return batch;
    }

    C3DVector3 DrawAt(const std::u16string& text, float x, float y)
    {
        // Without clearing, the event counts checked after a draw would include those of earlier
        // draws in the same test.
        Log().Clear();
        const C3DVector3 position{x, y, 0.0f};
        C3DVector3 out{};
        EXPECT_EQ(m_Charset.DrawText(&out, text.c_str(), &position, 0, 0xFFFFFFFF, 10.0f, 16.0f, nullptr,
                                     nullptr, 0),
                  RESULT_OK);
        return out;
    }
};

TEST_F(CharsetFontTest, FileGivesPagesMasksAndOneSubsetEach)
{
    // Three textures for two pages, so the two counts cannot be mistaken for each other.
    ASSERT_EQ(Read(BuildCharsetFile(TwoPages(3))), RESULT_OK);
    EXPECT_EQ(m_Charset.GetPageCount(), 2u);
    EXPECT_EQ(m_Charset.GetTextureCount(), 3u);
    EXPECT_EQ(m_Charset.GetPage(0).m_nScriptMask, 3u);
    EXPECT_EQ(m_Charset.GetPage(1).m_nValue, 7u);
    EXPECT_EQ(m_Charset.GetPage(1).m_Remap, (std::vector<uint16_t>{0x152, 0x20AC}));
    EXPECT_EQ(m_Charset.m_pQuadObject->GetSubsetCount(), 2u);
    // Each page owns 64 quads of 6 vertices, 384 in all, and the two shares lie one after the
    // other in a single buffer: 768 vertices.
    EXPECT_EQ(m_Charset.m_pQuadObject->GetVertexCount(), 2u * 6 * 64);
}

TEST_F(CharsetFontTest, TextMixingTwoPagesIsOneFillWithOneBatchPerPage)
{
    ASSERT_EQ(Read(BuildCharsetFile(TwoPages())), RESULT_OK);
    // A, OE, A, then a symbol of page 5, which the font does not have: it takes no room.
    const std::u16string text = {u'A', OE, u'A', static_cast<char16_t>(5 * PAGE + 1)};
    const C3DVector3 end = DrawAt(text, 100.0f, 50.0f);
    // The start 100 snaps to 100.5, then come A (10), OE (5) and A (10), ending at 125.5. The
    // symbol of page 5 adds nothing.
    EXPECT_FLOAT_EQ(end.x, 100.5f + 10.0f + 5.0f + 10.0f);
    EXPECT_FLOAT_EQ(end.y, 66.0f);

    const C3DBatch first = Batch(0);
    EXPECT_EQ(first.m_nFirstVertex, 0u);
    // Both A's go into page 0's share side by side, although OE stands between them in the text: 2
    // quads, 12 vertices, 4 triangles.
    EXPECT_EQ(first.m_nVertexCount, 12u);
    EXPECT_EQ(first.m_nPrimitiveCount, 4u);
    const C3DBatch second = Batch(1);
    // Page 1's share starts at vertex 384 however few quads page 0 has filled, so the gap between
    // vertex 12 and 384 is not drawn.
    EXPECT_EQ(second.m_nFirstVertex, 6u * 64);
    EXPECT_EQ(second.m_nFirstIndex, 6u * 64);
    EXPECT_EQ(second.m_nVertexCount, 6u);
    EXPECT_EQ(second.m_nPrimitiveType, static_cast<uint32_t>(PRIMITIVE_TRIANGLE_LIST));
    // The page 1 quad sits between the two A's and takes page 1's half-unit width.
    const C3DRecordingVertex& oe = CharsetQuads()->m_aVertices.at(6 * 64);
    EXPECT_FLOAT_EQ(oe.m_vPosition[0], 110.5f);
    EXPECT_FLOAT_EQ(CharsetQuads()->m_aVertices.at(6 * 64 + 5).m_vPosition[0], 115.5f);
    EXPECT_FLOAT_EQ(oe.m_vUV[1], 0.5f);
    // Vertex 6 opens page 0's second quad. It starts where OE ended, at 115.5, so one pen runs
    // through the quads of both pages.
    EXPECT_FLOAT_EQ(CharsetQuads()->m_aVertices.at(6).m_vPosition[0], 115.5f);
    // Both batches are sent within one begin, so changing page in the middle of a text does not
    // start another draw.
    EXPECT_EQ(Log().Count(C3DRecordKind::BeginDraw), 1u);
}

TEST_F(CharsetFontTest, MeasuringTakesEachPagesMetricsAndTheInheritedWrapThoseOfPageZero)
{
    ASSERT_EQ(Read(BuildCharsetFile(TwoPages())), RESULT_OK);
    // The first line measures 10 + 5 = 15 and the second 5, as page 9 does not exist. The width is
    // that of the longest line, the height 2 * 16.
    const std::u16string text = {u'A', OE, u'\n', OE, static_cast<char16_t>(9 * PAGE)};
    C3DVector3 size{};
    m_Charset.MeasureText(&size, text.c_str(), 10.0f, 16.0f);
    EXPECT_FLOAT_EQ(size.x, 15.0f);
    EXPECT_FLOAT_EQ(size.y, 32.0f);

    // At most 45 wide: with each page's metrics "A OE A OE" measures 40 and fits one line, with page 0's
    // it measures 50 and breaks after the first word.
    const std::u16string words = {u'A', OE, u' ', u'A', OE, u' ', OE, OE};
    WCHAR out[32];
    // The result is the number of characters written, which is how the tests take the wrapped text
    // out of the buffer.
    const int32_t paged =
        m_Charset.WrapTextPaged(10.0f, 16.0f, words.c_str(), out, 32, 45, u' ', nullptr, nullptr);
    EXPECT_EQ(std::u16string(out, paged), (std::u16string{u'A', OE, u' ', u'A', OE, u'\n', OE, OE}));
    // Page 0's reference size makes OE 10 wide instead of 5. "A OE A OE" is then 50, over the
    // limit of 45, and so is "A OE OE OE", hence two breaks where the paged wrap needs one.
    const int32_t inherited =
        m_Charset.WrapText(10.0f, 16.0f, words.c_str(), out, 32, 45, u' ', nullptr, nullptr, 0);
    EXPECT_EQ(std::u16string(out, inherited), (std::u16string{u'A', OE, u'\n', u'A', OE, u'\n', OE, OE}));
    // A break character ending the text is dropped by the paged wrap.
    const std::u16string trailing = {u'A', u' '};
    EXPECT_EQ(m_Charset.WrapTextPaged(10.0f, 16.0f, trailing.c_str(), out, 32, 45, u' ', nullptr, nullptr),
              1);
}

TEST_F(CharsetFontTest, RemapTurnsSymbolsBackIntoCharactersWhereAPageHasThem)
{
    ASSERT_EQ(Read(BuildCharsetFile(TwoPages())), RESULT_OK);
    // The first three have table entries. PAGE + 2 lies past page 1's two entries, 200 past page
    // 0's 128, and page 5 is absent, so these three must come back unchanged.
    std::u16string text = {u'A',
                           OE,
                           EURO,
                           static_cast<char16_t>(PAGE + 2),
                           static_cast<char16_t>(200),
                           static_cast<char16_t>(5 * PAGE + 1)};
    // The text is rewritten in place, one code for one symbol, so its length does not change.
    m_Charset.RemapText(text.data());
    EXPECT_EQ(text, (std::u16string{u'A', 0x152, 0x20AC, PAGE + 2, 200, 5 * PAGE + 1}));
}

TEST_F(CharsetFontTest, DamagedFilesLeaveAFontWithoutPages)
{
    const std::vector<uint8_t> good = BuildCharsetFile(TwoPages());
    // Overwrites bytes in a copy of the good file and keeps its size, so a refusal comes from the
    // value and not from a short file.
    auto patched = [&](size_t offset, std::vector<uint8_t> bytes)
    {
        std::vector<uint8_t> file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
        return file;
    };
    // Keeps the first bytes only, so every value present is valid and the missing end is the one
    // thing wrong.
    auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
    // Start of the rectangles: a 10-byte header, two 12-byte page records, and 2 bytes for each of
    // the 128 + 2 remap entries, 294 in all.
    const size_t pages = 10 + 2 * 12 + 2 * 128 + 2 * 2;
    // Start of the metrics, after 512 rectangles of 16 bytes: 294 + 8192 = 8486.
    const size_t metrics = pages + 2 * PAGE * 16;
    // The numbers are little-endian, so the bytes 1, 1, 0, 0 read as 257, one more than the 256
    // that pages, textures and a remap table may have. A record's remap length sits 8 bytes into
    // it.
    const struct
    {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"version 5", patched(0, {5, 0})},
        {"257 pages", patched(2, {1, 1, 0, 0})},
        {"257 textures", patched(6, {1, 1, 0, 0})},
        {"remap table longer than a page", patched(10 + 8, {1, 1, 0, 0})},
        {"zero reference size", patched(metrics, {0})},
        {"zero atlas width", patched(metrics + 4, {0, 0, 0, 0})},
        {"cut in the header", cut(8)},
        {"cut in the page records", cut(pages - 3)},
        {"cut in the rectangles", cut(pages + 100)},
        {"cut in the metrics", cut(good.size() - 1)},
    };
    for (const auto& c : cases)
    {
        // The good file is read first each time, so a page count of 0 afterwards proves that the
        // failed read removed the old pages.
        ASSERT_EQ(Read(good), RESULT_OK);
        EXPECT_EQ(Read(c.file), RESULT_FAIL) << c.name;
        EXPECT_EQ(m_Charset.GetPageCount(), 0u) << c.name;
        const std::u16string text = {u'A', OE};
        // The end is the snapped start, 0.5: with no pages left, no symbol has a width.
        EXPECT_FLOAT_EQ(DrawAt(text, 0.0f, 0.0f).x, 0.5f) << c.name;
        EXPECT_EQ(Log().Count(C3DRecordKind::DrawSubset), 0u) << c.name;
    }
}

TEST_F(CharsetFontTest, NoPagesDrawNothingAndTakeNoTextures)
{
    // A file with zero pages is valid, unlike a damaged one: it reads without error and leaves the
    // font empty.
    ASSERT_EQ(Read(BuildCharsetFile(CharsetData{})), RESULT_OK);
    EXPECT_EQ(m_Charset.GetPageCount(), 0u);
    const std::u16string text = u"AB";
    EXPECT_FLOAT_EQ(DrawAt(text, 0.0f, 0.0f).x, 0.5f);
    WCHAR out[8];
    // Both characters come back unbroken even at a width of 1, since without a page they measure
    // nothing.
    EXPECT_EQ(m_Charset.WrapText(1.0f, 1.0f, text.c_str(), out, 8, 1, u' ', nullptr, nullptr, 0), 2);
    // With a count of zero the null array is accepted.
    EXPECT_EQ(m_Charset.SetPageTextures(nullptr, 0), RESULT_OK);
}

TEST_F(CharsetFontTest, PageTexturesAreBoundedByTheTextureAndPageCounts)
{
    C3DTexture* textures[3] = {};
    for (C3DTexture*& texture : textures)
        texture = m_Recording.Engine()->CreateTexture(TEXTURE_OBJECT | TEXTURE_SHARED, 0x52);
    ASSERT_EQ(Read(BuildCharsetFile(TwoPages(1))), RESULT_OK);
    // The count has two separate limits. Here two pages exist but the file declares one texture,
    // so two are refused, and texture 0 stays unset.
    EXPECT_EQ(m_Charset.SetPageTextures(textures, 2), RESULT_FAIL) << "more than the file's texture count";
    EXPECT_EQ(m_Charset.GetTexture(0), nullptr);
    ASSERT_EQ(Read(BuildCharsetFile(TwoPages(3))), RESULT_OK);
    // Now the file allows three textures, but there are two pages to put them on.
    EXPECT_EQ(m_Charset.SetPageTextures(textures, 3), RESULT_FAIL) << "more than the pages";
    ASSERT_EQ(m_Charset.SetPageTextures(textures, 2), RESULT_OK);
    EXPECT_EQ(m_Charset.GetTexture(0), textures[0]);
    EXPECT_EQ(m_Charset.GetTexture(1), textures[1]);

    // A copy takes the pages, remap tables and textures but has its own quad room, here 16 for a
    // page.
    CZelphFontCharset copy(P());
    ASSERT_EQ(copy.CopyFrom(&m_Charset, 16), RESULT_OK);
    EXPECT_EQ(copy.GetPageCount(), 2u);
    EXPECT_EQ(copy.GetPage(1).m_Remap, m_Charset.GetPage(1).m_Remap);
    EXPECT_EQ(copy.GetTexture(1), textures[1]);
    EXPECT_EQ(copy.CopyFrom(&m_Font, 16), RESULT_FAIL) << "a plain font has no pages";
    copy.Release();
}

TEST_F(CharsetFontTest, WriterPagesReadBackWithTheirAtlasesAndSymbols)
{
    // The ranges include both ends: 0100-017F gives cells 0 to 127 of page 1, and 20AC follows in
    // cell 128. That makes the 129 remap entries and puts the euro at symbol PAGE + 128.
    const std::vector<CharsetPageSpec> pages =
        ParseCharsetDescription("page 3 0000-00FF # Latin-1\n\npage 0x1 0100-017F 20AC\n", nullptr);
    ASSERT_EQ(pages.size(), 2u);
    CharsetAtlasFiles files;
    ASSERT_EQ(BuildCharsetAtlas(ReadFace(), pages, 30, 3, files), RESULT_OK);
    ASSERT_EQ(files.m_PagePngs.size(), 2u);
    ASSERT_EQ(Read(files.m_Charset), RESULT_OK);
    EXPECT_EQ(m_Charset.GetTextureCount(), 2u);
    EXPECT_EQ(m_Charset.GetPage(1).m_nScriptMask, 1u);
    EXPECT_EQ(m_Charset.GetPage(1).m_Remap.size(), 129u);
    EXPECT_TRUE(IsEmptyGlyph(m_Charset.m_pGlyphs[u'\n'])) << "control codes have no glyph";
    EXPECT_FALSE(IsEmptyGlyph(m_Charset.m_pGlyphs[u'A']));
    EXPECT_FALSE(IsEmptyGlyph(m_Charset.m_pGlyphs[PAGE + 128])) << "the euro";
    // Both pages' cells are as tall in pixels: a line mixing them keeps one glyph height.
    auto cellHeight = [&](uint32_t symbol)
    {
        const GlyphRect& rect = m_Charset.m_pGlyphs[symbol];
        // The v range is a share of the atlas height, and the pages may differ in that height, so
        // the cells can be compared only after converting to pixels.
        return (rect.m_fVMax - rect.m_fVMin) * m_Charset.m_pMetrics[symbol / PAGE].m_fAtlasHeight;
    };
    EXPECT_FLOAT_EQ(cellHeight(PAGE + 128), cellHeight(u'A'));

    for (uint32_t page = 0; page < 2; ++page)
    {
        // A plain font serves here to decode the page's PNG, so that its real height can be set
        // against the one written in the charset file.
        CZelphFont atlas(P());
        ASSERT_EQ(atlas.Load(FONT_LOAD_SCREEN, 1), RESULT_OK);
        const std::string& png = files.m_PagePngs[page];
        ASSERT_EQ(atlas.MakeGlyphTextureFromAddress(png.data(), static_cast<uint32_t>(png.size())),
                  RESULT_OK);
        EXPECT_EQ(atlas.GetTexture(0)->GetHeight(), m_Charset.m_pMetrics[page].m_fAtlasHeight) << page;
        atlas.Release();
    }

    // A symbol page takes the characters the string tables put on it, in their symbols' cells.
    std::vector<CharsetPageSpec> symbolPages =
        ParseCharsetDescription("page 3 0000-00FF\nsymbols 1\n", nullptr);
    ASSERT_EQ(symbolPages.size(), 2u);
    EXPECT_TRUE(symbolPages[1].m_bFromSymbols);
    // The text holds U+2019 twice and U+0153 once beyond Latin-1. The page lists each code once
    // and in code order, not in the order of the text.
    const std::vector<uint16_t> symbols = BuildSymbolMap({u"c\u2019est l\u2019\u0153uvre"});
    ASSERT_TRUE(FillSymbolPages(symbols, symbolPages));
    EXPECT_EQ(symbolPages[1].m_Codes, (std::vector<uint16_t>{0x153, 0x2019}));
    // Filling reports failure when symbols past page 0 have no page to go to.
    std::vector<CharsetPageSpec> latinOnly = ParseCharsetDescription("page 3 0000-00FF\n", nullptr);
    EXPECT_FALSE(FillSymbolPages(symbols, latinOnly)) << "no page for the symbols past Latin-1";

    std::string error;
    // 0000-0100 covers 257 codes, because the end of a range counts too.
    EXPECT_TRUE(ParseCharsetDescription("page 1 0000-0100\n", &error).empty()) << "257 cells";
    EXPECT_TRUE(ParseCharsetDescription("page x 0041\n", &error).empty());
    EXPECT_TRUE(ParseCharsetDescription("page 1 0042-0041\n", &error).empty());
    EXPECT_TRUE(ParseCharsetDescription("symbols 1 0041\n", &error).empty())
        << "a symbol page lists no codes";
    // The message is that of the last call. It names the line within the description, counted from
    // 1.
    EXPECT_EQ(error, "line 1: expected page <mask> <hex>-<hex>... (at most 256 cells) or symbols <mask>");
}

} // namespace
