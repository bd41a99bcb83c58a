// Glyph tables and their loaders, the font auto-loaders and the world's main font.
#include "core/log.h"
#include "core/managed_world.h"
#include "core/param_text.h"
#include "core/program_key.h"
#include "core/text.h"
#include "engine3d/texture.h"
#include "platform/win32/utf16.h"
#include "present/font_loaders.h"
#include "present/zelph_font_glyph_atlas.h"
#include "present/zelph_font_glyph_file.h"
#include "tests/present/font_atlas_fixture.h"
#include "tools/file_writers/font_atlas_writer.h"

#include <cstring>

namespace
{

// Rectangle i of a test table: distinct values that tell the rectangles apart.
GlyphRect TableRect(uint32_t i)
{
    // Adding 1 keeps rectangle 0 away from all zeros. For i = 33 f is 34/1024, about 0.033, so the
    // rectangle runs from u 0.033 to 0.043 and from v 0.017 to 0.267.
    const float f = static_cast<float>(i + 1) / 1024.0f;
    return GlyphRect{f, f / 2.0f, f + 0.01f, f / 2.0f + 0.25f};
}

// Builds a complete table in memory. A test that needs bad metrics passes its own and gets a table
// that is right in everything else.
std::vector<uint8_t> TestTable(FontMetrics metrics = FontMetrics{30, {0, 0, 0}, 1024.0f, 256.0f})
{
    GlyphRect rects[FONT_GLYPH_COUNT];
    for (uint32_t i = 0; i < FONT_GLYPH_COUNT; ++i)
        rects[i] = TableRect(i);
    return BuildGlyphFile(rects, metrics);
}

bool SameRect(const GlyphRect& a, const GlyphRect& b)
{
    // The comparison is bit for bit, without a tolerance: a loader has to carry the floats over
    // unchanged, not recompute them.
    return std::memcmp(&a, &b, sizeof(GlyphRect)) == 0;
}

// Every log line, written or not.
std::vector<std::u16string> g_lines;
void KeepLine(const WCHAR*, uint8_t enabled, const WCHAR* line)
{
    // The prefix keeps the enabled flag in the stored text, so one string comparison checks both
    // the flag and the wording. Lines pile up until a test clears the list.
    g_lines.push_back((enabled ? u"on " : u"off ") + std::u16string(line));
}

class GlyphTableTest : public CAtlasFontFixture
{
protected:
    // The font is loaded before any table is made, since the tests read its glyph and metrics
    // arrays directly. A failed assertion here skips the test body.
    void SetUp() override { ASSERT_EQ(m_Font.Load(FONT_LOAD_SCREEN, 16), RESULT_OK); }

    ResultCode Make(const std::vector<uint8_t>& table)
    {
        // The size passed is the vector's own, so a cut or lengthened table reaches the loader
        // with its true length.
        return m_Font.MakeGlyphTableFromAddress(table.data(), static_cast<uint32_t>(table.size()));
    }
};

// The table starts at code 32, so the codes below it must stay empty and 'A', code 65, must get
// rectangle 33. The distinct values of TableRect make a shift by even one place show up.
TEST_F(GlyphTableTest, TableFillsCodes32To255AndTheMetrics)
{
    ASSERT_EQ(Make(TestTable()), RESULT_OK);
    for (uint32_t code = 0; code < 32; ++code)
        EXPECT_TRUE(IsEmptyGlyph(m_Font.m_pGlyphs[code])) << code;
    // Rectangle i is the code 32 + i; those of the codes 256 to 287 are read and dropped.
    for (uint32_t code = 32; code < FONT_GLYPH_COUNT; ++code)
        EXPECT_TRUE(SameRect(m_Font.m_pGlyphs[code], TableRect(code - 32))) << code;
    EXPECT_EQ(m_Font.m_pMetrics->m_nReferenceSize, 30);
    EXPECT_EQ(m_Font.m_pMetrics->m_fAtlasWidth, 1024.0f);
    EXPECT_EQ(m_Font.m_pMetrics->m_fAtlasHeight, 256.0f);
}

// Each refused table goes through the memory loader and the file loader, and the font is checked
// after both. A loader that stored part of a table before refusing it would fail here.
TEST_F(GlyphTableTest, RefusedTablesChangeNothing)
{
    const std::vector<uint8_t> good = TestTable();
    std::vector<uint8_t> version = good;
    // Only the first byte differs from a good table, so the refusal can come from nothing but the
    // version.
    version[0] = 3;
    const std::vector<uint8_t> shortTable(good.begin(), good.begin() + 4096);
    const std::vector<uint8_t> longTable = [&]
    {
        std::vector<uint8_t> bytes = good;
        bytes.push_back(0);
        return bytes;
    }();
    const struct
    {
        const char* name;
        std::vector<uint8_t> table;
    } cases[] = {
        {"version 3", version},
        {"4,096 bytes", shortTable},
        {"zero reference size", TestTable(FontMetrics{0, {0, 0, 0}, 1024.0f, 256.0f})},
        {"zero atlas width", TestTable(FontMetrics{30, {0, 0, 0}, 0.0f, 256.0f})},
    };
    // This rectangle is the marker that must survive every refusal. No table has been accepted
    // yet, so the reference size must likewise stay 0.
    m_Font.SetGlyphRect(u'A', GlyphRect{0.5f, 0.5f, 0.75f, 0.75f});
    TempDir dir;
    for (const auto& c : cases)
    {
        EXPECT_EQ(Make(c.table), RESULT_FAIL) << c.name;
        // One file name serves all cases and is written again for each, so the file loader reads
        // the same bytes as the memory loader just did.
        dir.Write("table.glyph", AsString(c.table));
        EXPECT_EQ(m_Font.LoadGlyphTableFromFile(dir.WideFile("table.glyph").c_str()), RESULT_FAIL) << c.name;
        EXPECT_TRUE(SameRect(m_Font.m_pGlyphs[u'A'], GlyphRect{0.5f, 0.5f, 0.75f, 0.75f})) << c.name;
        EXPECT_EQ(m_Font.m_pMetrics->m_nReferenceSize, 0) << c.name;
    }
    // A block or an archive entry of one byte more is no table.
    EXPECT_EQ(Make(longTable), RESULT_FAIL);
    // The good entry sits beside the long one to show that the archive, its key and the finder
    // work. The refusal of the long entry is then due to its one extra byte.
    CArchiveFile tables({{"long.glyph", AsString(longTable)}, {"good.glyph", AsString(good)}}, PROGRAM_KEY);
    PackerRecord entry = tables.Find(u"long.glyph");
    EXPECT_EQ(m_Font.LoadGlyphTableFromPacker(&entry), RESULT_FAIL);
    entry = tables.Find(u"good.glyph");
    EXPECT_EQ(m_Font.LoadGlyphTableFromPacker(&entry), RESULT_OK);
    EXPECT_EQ(m_Font.LoadGlyphTableFromFile(dir.WideFile("missing.glyph").c_str()), RESULT_FAIL);
}

// The same face is rendered twice with the same size and spacing arguments, once into files and
// once into a plain atlas. The rectangles loaded from the files must equal the rendered ones bit
// for bit, which covers both the writer and the loader.
TEST_F(GlyphTableTest, WrittenAtlasLoadsFromMemoryAsItWasRendered)
{
    const std::vector<uint8_t> face = ReadFace();
    GlyphAtlasFiles files;
    ASSERT_EQ(BuildGlyphAtlas(face, 30, 3, files), RESULT_OK);
    EXPECT_EQ(files.m_Table.size(), GLYPH_FILE_SIZE);
    FontAtlas atlas;
    ASSERT_EQ(RenderGlyphTableAtlas(face.data(), face.size(), 30, 3, atlas), RESULT_OK);
    ASSERT_EQ(m_Font.MakeFontGlyphFromAddress(files.m_Png.data(), static_cast<uint32_t>(files.m_Png.size()),
                                              files.m_Table.data(),
                                              static_cast<uint32_t>(files.m_Table.size())),
              RESULT_OK);
    for (uint32_t code = 32; code < FONT_GLYPH_COUNT; ++code)
        EXPECT_TRUE(SameRect(m_Font.m_pGlyphs[code], atlas.m_aRects[code - 32])) << code;
    ASSERT_NE(m_Font.GetTexture(0), nullptr);
    EXPECT_EQ(m_Font.GetTexture(0)->GetHeight(), atlas.m_nHeight);
    // The picture is still good and only the table's length is cut to 4096, so a bad table alone
    // must make the combined call fail.
    EXPECT_EQ(m_Font.MakeFontGlyphFromAddress(files.m_Png.data(), static_cast<uint32_t>(files.m_Png.size()),
                                              files.m_Table.data(), 4096),
              RESULT_FAIL);
}

// The three auto-loaders over one set of font files, in the main archive and in the data folder.
class FontAutoLoaderTest : public CAtlasFontFixture
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Font.Load(FONT_LOAD_SCREEN, 16), RESULT_OK);
        ASSERT_EQ(m_Charset.Load(FONT_LOAD_SCREEN, 16), RESULT_OK);
        const std::vector<uint8_t> face = ReadFace();
        GlyphAtlasFiles glyphs;
        ASSERT_EQ(BuildGlyphAtlas(face, 20, 2, glyphs), RESULT_OK);
        CharsetData charset;
        // The charset is as small as it can be: one page, which means 256 rectangles and one
        // metrics entry. The tests ask it only for its page count, so the rectangles need no real
        // values.
        charset.m_nTextureCount = 1;
        charset.m_Pages.resize(1);
        charset.m_Rects.resize(256);
        charset.m_Metrics = {FontMetrics{10, {0, 0, 0}, 32.0f, 32.0f}};
        // A damaged face that asked for an atlas of gigabytes (the fuzz run's header cut off).
        std::string damaged;
        ASSERT_TRUE(ReadFileBytes(TEST_SOURCE_DIR "/fuzz/corpus/font_ttf_atlas/damaged_huge_atlas", damaged));
        // The entry names carry the folder "fonts/", which the archive and static lookups need in
        // full. The damaged file must hold at least ten bytes, since substr throws
        // std::out_of_range when it starts past the end.
        m_Files = {{"fonts/F.TTF", AsString(face)},
                   {"fonts/D.TTF", damaged.substr(10)},
                   {"fonts/G.png", glyphs.m_Png},
                   {"fonts/G.glyph", AsString(glyphs.m_Table)},
                   {"fonts/C.charset", AsString(BuildCharsetFile(charset))}};
        m_pArchive = std::make_unique<CArchiveFile>(m_Files, PROGRAM_KEY);
        // The world gets a copy of the record, so m_pArchive has to stay alive for as long as the
        // loaders may read through it.
        P()->m_MainPacker = m_pArchive->Record();
        P()->m_pfnPackerFinder = FindPackerEntry;
        for (const PakInput& file : m_Files)
            m_Data.Write(file.name.substr(6), file.data);
        const std::u16string folder = m_Data.WideFile("");
        StringCopyW(P()->m_szDataFolder, MAX_PATH, folder.c_str());
        // The list is shared by all tests of this file, so it is emptied before the observer
        // starts to fill it. Whatever it holds later was logged after this point.
        g_lines.clear();
        SetLogObserver(KeepLine);
    }
    void TearDown() override
    {
        // The observer is global and would go on collecting lines in later tests. Clearing the
        // file pointer cuts the world's copy of the record off from the archive before the fixture
        // is destroyed.
        SetLogObserver(nullptr);
        P()->m_MainPacker.m_pFile = nullptr;
    }

    // Each loader with the value of "[F] KEY" (absent: the default) as its name or names.
    ResultCode LoadTTF(uint32_t source, const WCHAR* name)
    {
        // The arguments 20 and 2 are those SetUp gave to the glyph atlas, and 20 is the reference
        // size a test expects to find afterwards.
        return AutoLoadFontTTFFromParam(source, &m_Font, 20, 2, nullptr, u"F", u"KEY", name, P());
    }
    ResultCode LoadGlyph(uint32_t source, const WCHAR* texture, const WCHAR* table)
    {
        // Picture and table have a key each, T and G, in the same section F, so their names are
        // looked up separately.
        return AutoLoadFontGlyphFromParam(source, &m_Font, nullptr, u"F", u"T", texture, u"F", u"G", table,
                                          P());
    }
    ResultCode LoadCharset(uint32_t source, const WCHAR* name)
    {
        return AutoLoadFontCharsetFromParam(source, &m_Charset, nullptr, u"F", u"KEY", name, P());
    }

    TempDir m_Data;
    std::vector<PakInput> m_Files;
    std::unique_ptr<CArchiveFile> m_pArchive;
};

TEST_F(FontAutoLoaderTest, EachLoaderReadsTheArchiveAndTheDataFolder)
{
    // The second pass reuses the fonts the first one filled, so every loader also has to replace
    // contents that are already there. Archive names include the folder, while disk names are
    // relative to the data folder.
    for (uint32_t source : {uint32_t{STORAGE_ARCHIVE}, uint32_t{STORAGE_DISK}})
    {
        const bool archive = source == STORAGE_ARCHIVE;
        EXPECT_EQ(LoadTTF(source, archive ? u"fonts/F.TTF" : u"F.TTF"), RESULT_OK) << source;
        EXPECT_EQ(m_Font.m_pMetrics->m_nReferenceSize, 20) << source;
        EXPECT_EQ(
            LoadGlyph(source, archive ? u"fonts/G.png" : u"G.png", archive ? u"fonts/G.glyph" : u"G.glyph"),
            RESULT_OK)
            << source;
        EXPECT_EQ(LoadCharset(source, archive ? u"fonts/C.charset" : u"C.charset"), RESULT_OK) << source;
        EXPECT_EQ(m_Charset.GetPageCount(), 1u) << source;
    }
    EXPECT_TRUE(g_lines.empty());
    // Sources without a loader do nothing and succeed.
    for (uint32_t source : {0u, 3u, 8u})
    {
        // No entry or file is called "nothing", so success here means that the name was not looked
        // up at all.
        EXPECT_EQ(LoadTTF(source, u"nothing"), RESULT_OK);
        EXPECT_EQ(LoadGlyph(source, u"nothing", u"nothing"), RESULT_OK);
        EXPECT_EQ(LoadCharset(source, u"nothing"), RESULT_OK);
    }
    EXPECT_TRUE(g_lines.empty());
}

// Every case must return a failure, log exactly one line and leave the file's name in the last
// error. The static cases fail even for names that resemble existing files, because this test sets
// no static finder.
TEST_F(FontAutoLoaderTest, FailureLogsItsStepAndNamesTheFile)
{
    // The archive's damaged face and a glyph table read as a charset are there: they cannot be read.
    const struct
    {
        uint32_t source;
        const char* loader;
        std::u16string name;
        std::u16string line;
        // A case that gives no error text gets this one. The two cases whose entry exists but
        // cannot be read give their own, so the text separates an absent file from a bad one.
        std::u16string error = u"Missing file: ";
    } cases[] = {
        {STORAGE_ARCHIVE, "ttf", u"fonts/none.TTF",
         u"on # AutoLoadFontTTFFromParam::LoadFontTTFFromPacker failed! (\"fonts/none.TTF\")\n"},
        {STORAGE_ARCHIVE, "ttf", u"fonts/D.TTF",
         u"on # AutoLoadFontTTFFromParam::LoadFontTTFFromPacker failed! (\"fonts/D.TTF\")\n",
         u"Cannot read file: "},
        {STORAGE_DISK, "ttf", u"../F.TTF",
         u"on # AutoLoadFontTTFFromParam::LoadFontTTFFromFile failed! (\"../F.TTF\")\n"},
        {STORAGE_STATIC, "ttf", u"F.TTF",
         u"on # AutoLoadFontTTFFromParam::MakeFontTTFFromAddress failed! (\"F.TTF\")\n"},
        {STORAGE_ARCHIVE, "glyph", u"fonts/none.png",
         u"on # AutoLoadFontGlyphFromParam::LoadFontGlyphFromPacker failed! (\"fonts/none.png\")\n"},
        {STORAGE_DISK, "glyph", u"/etc/G.png",
         u"on # AutoLoadFontGlyphFromParam::LoadFontGlyphFromFile failed! (\"/etc/G.png\")\n"},
        {STORAGE_STATIC, "glyph", u"G.png",
         u"on # AutoLoadFontGlyphFromParam::MakeFontGlyphFromAddress failed! (\"G.png\")\n"},
        {STORAGE_ARCHIVE, "charset", u"fonts/G.glyph",
         u"on # AutoLoadFontCharsetFromParam::LoadFontCharsetFromPacker failed! (\"fonts/G.glyph\")\n",
         u"Cannot read file: "},
        {STORAGE_DISK, "charset", u"none.charset",
         u"on # AutoLoadFontCharsetFromParam::LoadFontCharsetFromFile failed! (\"none.charset\")\n"},
        {STORAGE_STATIC, "charset", u"C.charset",
         u"on # AutoLoadFontCharsetFromParam::MakeFontCharsetFromAddress failed! (\"C.charset\")\n"},
    };
    for (const auto& c : cases)
    {
        // Without this, the lines of earlier cases would break the comparison with a list of one
        // line.
        g_lines.clear();
        const std::string loader = c.loader;
        const WCHAR* name = c.name.c_str();
        // The glyph loader also needs a table name, which is fixed here. The log line and the
        // error are expected to name the picture, not the table.
        const ResultCode result = loader == "ttf"     ? LoadTTF(c.source, name)
                                  : loader == "glyph" ? LoadGlyph(c.source, name, u"G.glyph")
                                                      : LoadCharset(c.source, name);
        EXPECT_EQ(result, RESULT_FAIL) << c.loader << " " << c.source;
        EXPECT_EQ(g_lines, std::vector<std::u16string>{c.line}) << c.loader << " " << c.source;
        EXPECT_EQ(std::u16string(P()->m_szLastError), c.error + c.name) << c.loader << " " << c.source;
    }
}

TEST_F(FontAutoLoaderTest, StaticBlocksComeFromTheWorldsFinder)
{
    // The finder is a plain function pointer, so the lambda cannot capture the fixture. A static
    // pointer carries the file list in and is set again on each run.
    static std::vector<PakInput>* files = nullptr;
    files = &m_Files;
    P()->m_pfnStaticFinder = [](const WCHAR* name, StaticDataRecord* record) -> ResultCode
    {
        for (const PakInput& file : *files)
            if (std::u16string(file.name.begin(), file.name.end()) == name)
            {
                // The record points into the string held by m_Files and nothing is copied, so the
                // list must not change while a loader reads the block.
                record->m_pAddress = file.data.data();
                record->m_nSize = static_cast<uint32_t>(file.data.size());
                return RESULT_OK;
            }
        return RESULT_FAIL;
    };
    EXPECT_EQ(LoadTTF(STORAGE_STATIC, u"fonts/F.TTF"), RESULT_OK);
    EXPECT_EQ(LoadGlyph(STORAGE_STATIC, u"fonts/G.png", u"fonts/G.glyph"), RESULT_OK);
    EXPECT_EQ(LoadCharset(STORAGE_STATIC, u"fonts/C.charset"), RESULT_OK);
    EXPECT_TRUE(g_lines.empty());
    // The finder reads through a pointer to this fixture's list, so it is taken out before the
    // fixture is gone.
    P()->m_pfnStaticFinder = nullptr;
}

// A format may hold one %d or no conversion at all. Others, a second %d or a lone % at the end are
// refused, because a printf-style call would then read an argument that was not passed or, for %n,
// write through one.
TEST(FontPageName, OnlyOneDecimalIsFilledIn)
{
    const struct
    {
        std::u16string format;
        bool good;
        std::u16string name;
    } cases[] = {
        {u"fonts/ZUZUR.desktop.%d.png", true, u"fonts/ZUZUR.desktop.12.png"},
        {u"fonts/plain.png", true, u"fonts/plain.png"},
        {u"fonts/%s.png", false, u""},
        {u"fonts/%d.%d.png", false, u""},
        {u"fonts/100%", false, u""},
        {u"fonts/%n%d.png", false, u""},
    };
    for (const auto& c : cases)
    {
        WCHAR out[MAX_PATH] = {};
        EXPECT_EQ(FormatPageName(c.format.c_str(), 12, out, MAX_PATH), c.good) << Utf16ToUtf8(c.format);
        if (c.good)
        {
            EXPECT_EQ(std::u16string(out), c.name);
        }
    }
    // "page.1.png" takes ten characters and a terminator, eleven in all, and the buffer holds
    // eight.
    WCHAR small[8];
    EXPECT_FALSE(FormatPageName(u"page.%d.png", 1, small, 8)) << "a name that does not fit is refused";
}

} // namespace
