// Bitmap-grid fonts: the cells of section "FONT" and the three texture loaders.
#include "core/log.h"
#include "core/packer.h"
#include "core/param_text.h"
#include "core/program_key.h"
#include "engine3d/texture.h"
#include "tests/present/font_fixture.h"
#include "tests/present/font_grid_image.h"
#include "tests/support/archive_file.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"

#include <vector>

namespace
{

// Checks how settings text and a picture become a glyph table, and what is logged when that fails.
// The fixture loads a font for screen quads and leaves its glyph table unfilled, so a glyph found
// later comes from the code under test. A test builds settings text, wraps it in a reader and
// hands it with a PNG to a loader, then compares single table entries through ExpectCell. Observe
// collects log lines in g_lines, which SetUp empties before it installs the observer.
struct LogLine
{
    uint8_t enabled;
    std::u16string line;
};
// At namespace scope because Observe is a plain function and gets no pointer to the running test.
std::vector<LogLine> g_lines;

void Observe(const WCHAR*, uint8_t enabled, const WCHAR* line)
{
    // The string member copies the characters, so the entry does not depend on the log's own
    // buffer.
    g_lines.push_back({enabled, line});
}

class FontGridTest : public CFontFixture
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Font.Load(FONT_LOAD_SCREEN, 64), RESULT_OK);
        g_lines.clear();
        SetLogObserver(Observe);
    }
    // Otherwise Observe would stay installed and go on collecting lines from tests outside this
    // class.
    void TearDown() override { SetLogObserver(nullptr); }

    // The reader does not own the text: the caller keeps it.
    static CParamText Reader(const std::string& text)
    {
        return CParamText(text.data(), static_cast<uint32_t>(text.size()));
    }
    // A temporary string would be gone before the reader is used, so passing one does not compile.
    static CParamText Reader(std::string&&) = delete;

    void ExpectCell(char16_t code, float uMin, float vMin, float uMax, float vMax)
    {
        // The table is indexed by the character code itself, with no offset for the first
        // printable one.
        const GlyphRect& g = m_Font.m_pGlyphs[code];
        EXPECT_FLOAT_EQ(g.m_fUMin, uMin) << "code " << static_cast<int>(code);
        EXPECT_FLOAT_EQ(g.m_fVMin, vMin) << "code " << static_cast<int>(code);
        EXPECT_FLOAT_EQ(g.m_fUMax, uMax) << "code " << static_cast<int>(code);
        EXPECT_FLOAT_EQ(g.m_fVMax, vMax) << "code " << static_cast<int>(code);
    }

    TempDir m_Dir;
};

TEST_F(FontGridTest, EveryKeyedCharacterTakesItsCell)
{
    // A value is column.row, both counted from 1: 2.1 gives u from 1/16 to 2/16 and v from 0 to
    // 1/16. Characters after the row number are ignored, as in 3.2junk.
    const std::string text = GridFontSettings("MAJ_B=2.1\r\nMIN_z=16.16\r\nVIRGULE=3\r\n}=4.2\r\n"
                                              "POURCENT=5.3\r\n0=x.7\r\nAROBAZ=3.2junk\r\n");
    CParamText settings = Reader(text);
    const float c = 1.0f / 16;
    ASSERT_EQ(m_Font.ReadCharCells(&settings, c, c), RESULT_OK);
    ExpectCell(u'A', 0, 0, c, c); // not named: the top-left cell
    ExpectCell(u' ', 0, 0, c, c);
    ExpectCell(u'\\', 0, 0, c, c);
    ExpectCell(u'B', c, 0, 2 * c, c);
    ExpectCell(u'z', 15 * c, 15 * c, 1, 1);
    ExpectCell(u'}', 3 * c, c, 4 * c, 2 * c);
    ExpectCell(u'{', 3 * c, c, 4 * c, 2 * c); // both braces read the same key
    // POURCENT fills code 0x89 with column 5, row 3; the percent sign itself is among the empty
    // codes below.
    ExpectCell(0x89, 4 * c, 2 * c, 5 * c, 3 * c);
    ExpectCell(u'@', 2 * c, c, 3 * c, 2 * c);
    ExpectCell(u'0', -c, 6 * c, 0, 7 * c); // no leading number: column 0
    // These codes get no rectangle at all, not even the top-left cell that an unnamed key falls
    // back to.
    for (const char16_t none : {u',', u'%', u'^', u'|', u'~', char16_t(0x1F), char16_t(0x80), char16_t(0x8A)})
        EXPECT_TRUE(IsEmptyGlyph(m_Font.m_pGlyphs[none])) << static_cast<int>(none);
}

TEST_F(FontGridTest, TheLoadersTakeTheImageFromAFileMemoryOrTheArchive)
{
    const std::string png = GridFontPng(64, {{1, 1}});
    m_Dir.Write("grid.png", png);
    const std::string text = "[FONT]\r\nNB_COL=8\r\nMAJ_B=2.1\r\n";
    CParamText settings = Reader(text);
    ASSERT_EQ(m_Font.LoadTextureFromFile(&settings, m_Dir.WideFile("grid.png").c_str()), RESULT_OK);
    // NB_COL 8: cells 1/32 wide; the default NB_ROW 16: 1/16 high.
    ExpectCell(u'B', 1.0f / 32, 0, 2.0f / 32, 1.0f / 16);
    const C3DTexture* texture = m_Font.GetTexture(0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 64);
    // The metrics give a cell its own width in texels over its height: 2 / 4 of the x scale.
    EXPECT_EQ(m_Font.m_pMetrics->m_nReferenceSize, 4);
    EXPECT_FLOAT_EQ(m_Font.m_pMetrics->m_fAtlasWidth, 64.0f);
    // A cell is 64 / 32 = 2 texels wide and the reference size is 4, so scale 8 gives each letter
    // 2 * 8 / 4 = 4 and the pair 8.
    EXPECT_FLOAT_EQ(Measure(u"AB", 8, 8).x, 8.0f);

    CZelphFont fromMemory(P());
    ASSERT_EQ(fromMemory.Load(FONT_LOAD_SCREEN, 16), RESULT_OK);
    // The picture comes from the bytes in memory; the test writes no file under this path.
    EXPECT_EQ(fromMemory.MakeTextureFromAddress(&settings, u"fonts/grid.png", png.data(),
                                                static_cast<uint32_t>(png.size())),
              RESULT_OK);
    EXPECT_FLOAT_EQ(fromMemory.m_pGlyphs[u'B'].m_fUMax, 2.0f / 32);
    EXPECT_EQ(fromMemory.Release(), RESULT_OK);

    // Another entry comes first, so a loader that ignored the entry's position would read the
    // wrong bytes.
    ArchiveFile archive(BuildPak({{"fonts/first.png", "first"}, {"fonts/grid.png", png}}, PROGRAM_KEY));
    // Fills the archive's record with the entry found, which the size check and the loader below
    // then use.
    ASSERT_EQ(FindPackerEntry(u"fonts/grid.png", archive.Record()), RESULT_OK);
    ASSERT_EQ(archive.Record()->m_nEntrySize, png.size());
    CZelphFont fromArchive(P());
    ASSERT_EQ(fromArchive.Load(FONT_LOAD_SCREEN, 16), RESULT_OK);
    EXPECT_EQ(fromArchive.LoadTextureFromPacker(&settings, archive.Record()), RESULT_OK);
    EXPECT_FLOAT_EQ(fromArchive.m_pGlyphs[u'B'].m_fUMax, 2.0f / 32);
    EXPECT_NE(fromArchive.GetTexture(0), nullptr);
    EXPECT_EQ(fromArchive.Release(), RESULT_OK);
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(FontGridTest, AFailedTextureLeavesTheGlyphsAndLogsOff)
{
    const std::string text = GridFontSettings("");
    CParamText settings = Reader(text);
    const std::u16string path = m_Dir.WideFile("missing.png");
    EXPECT_EQ(m_Font.LoadTextureFromFile(&settings, path.c_str()), RESULT_FAIL);
    const char bad[] = "not a picture";
    EXPECT_EQ(m_Font.MakeTextureFromAddress(&settings, u"fonts/bad.png", bad, sizeof bad), RESULT_FAIL);
    // The settings are valid and would give A the top-left cell, so an empty glyph shows that a
    // failed picture stops the cells from being stored.
    EXPECT_TRUE(IsEmptyGlyph(m_Font.m_pGlyphs[u'A']));
    ASSERT_EQ(g_lines.size(), 2u);
    // Both failures are logged with the enabled flag at 0, and the line quotes the path as the
    // caller gave it.
    EXPECT_EQ(g_lines[0].enabled, 0);
    EXPECT_EQ(g_lines[0].line, u"# CZelphFont::LoadTextureFromFile failed! (\"" + path + u"\")\n");
    EXPECT_EQ(g_lines[1].line, u"# CZelphFont::MakeTextureFromAddress failed! (\"fonts/bad.png\")\n");
}

TEST_F(FontGridTest, AGridDivisorOutsideOneTo256IsRefused)
{
    const std::string png = GridFontPng(64, {{1, 1}});
    // Zero and 257 lie just outside the range, and -16 checks that the sign is not lost. The
    // picture is valid, so the divisor alone causes the failure.
    for (const char* keys : {"NB_COL=0\r\n", "NB_ROW=257\r\n", "NB_COL=-16\r\n"})
    {
        const std::string text = std::string("[FONT]\r\n") + keys;
        CParamText settings = Reader(text);
        EXPECT_EQ(m_Font.MakeTextureFromAddress(&settings, u"fonts/grid.png", png.data(),
                                                static_cast<uint32_t>(png.size())),
                  RESULT_FAIL)
            << keys;
        EXPECT_TRUE(IsEmptyGlyph(m_Font.m_pGlyphs[u'A']));
        EXPECT_EQ(m_Font.GetTexture(0), nullptr);
    }
}

} // namespace
