// The world's main font, made by LoadFont from the sample data, small archives and the data folder.
#include "core/log.h"
#include "core/managed_world.h"
#include "core/param_text.h"
#include "core/program_key.h"
#include "engine3d/texture.h"
#include "platform/win32/utf16.h"
#include "present/font_loaders.h"
#include "tests/present/font_atlas_fixture.h"
#include "tests/support/stub_game_world.h"
#include "tools/file_writers/font_atlas_writer.h"
#include "tools/file_writers/image_writers.h"

#include <filesystem>

namespace
{

// The keys of the built-in game settings.
constexpr const char* MAIN_FONT_SETTINGS =
    "[MAIN_FONT]\r\n"
    "LOAD_FONT_TYPE = 1\r\n"
    "MAIN_FONT_TTF_FILE_PATH = fonts/ZUZUR.TTF\r\n"
    "MAIN_FONT_GLYPH_TEXTURE_PATH = fonts/ZUZUR.TTF.1024x256.30.3.png\r\n"
    "MAIN_FONT_GLYPH_FILE_PATH = fonts/ZUZUR.TTF.1024x256.30.3.glyph\r\n"
    "MAIN_FONT_CHARSET_FILE_PATH = fonts/ZUZUR.desktop.charset\r\n"
    "MAIN_FONT_CHARSET_TEXTURE_PATH = fonts/ZUZUR.desktop.%d.png\r\n";

// Gives the smallest page image these tests need: 16 x 16 with colour type 6, which in PNG is red,
// green, blue and alpha, so a row is 16 * 4 bytes.
std::string SmallPng()
{
    PngFixture png;
    png.width = 16;
    png.height = 16;
    png.colorType = 6;
    png.rows.assign(16, std::string(16 * 4, '\x7F'));
    return EncodePng(png);
}

// Sets up a stub world whose engine records instead of drawing, with settings and a main archive
// that each test can swap before calling LoadFont. The world only borrows the engine, the settings
// and the archive handle, so the fixture has to detach or close them.
class MainFontTest : public ::testing::Test
{
protected:
    MainFontTest()
    {
        m_World.m_p3DEngine = m_Recording.Engine();
        m_World.SetStorage(0x2422, u"Kiv Adventure", u"Vantermoorlock", u"", 0);
        RegisterFontManager(&m_World);
        UseSettings(MAIN_FONT_SETTINGS);
        // The world reaches the archive search through this pointer, so it is set before any test
        // loads a font from an archive.
        P()->m_pfnPackerFinder = FindPackerEntry;
    }
    ~MainFontTest() override
    {
        // The font goes first, while the world still has its engine and its archive.
        ReleaseManager(m_World.m_pFont);
        if (P()->m_MainPacker.m_pFile != nullptr)
            std::fclose(P()->m_MainPacker.m_pFile);
        P()->m_MainPacker.m_pFile = nullptr;
        // The engine came from m_Recording and the settings belong to m_pParam. Members are
        // destroyed in reverse order, so m_pParam goes before m_World, and a pointer left in the
        // world would dangle.
        m_World.m_p3DEngine = nullptr;
        P()->m_pParamPath = nullptr;
    }

    CWorldPrivate* P() { return m_World.m_pPrivate; }

    void UseSettings(const std::string& text)
    {
        // CParamText is given a pointer into m_Settings, so the text is kept in a member that
        // outlives it and not in the caller's string.
        m_Settings = text;
        m_pParam = std::make_unique<CParamText>(m_Settings.data(), static_cast<uint32_t>(m_Settings.size()));
        // The world's pointer is renewed on each change, because the assignment above has
        // destroyed the previous object.
        P()->m_pParamPath = m_pParam.get();
    }

    void OpenMain(const std::string& path)
    {
        // The old handle is closed before the record is reset, as the reset would lose it. The
        // fresh record also drops any entry offset and size found in the previous archive.
        if (P()->m_MainPacker.m_pFile != nullptr)
            std::fclose(P()->m_MainPacker.m_pFile);
        P()->m_MainPacker = PackerRecord{};
        P()->m_MainPacker.m_pFile = std::fopen(path.c_str(), "rb");
        ASSERT_NE(P()->m_MainPacker.m_pFile, nullptr) << path;
    }

    // Null when the world has no font or one of another kind, so it doubles as a check of the
    // kind.
    CZelphFontCharset* Charset() { return dynamic_cast<CZelphFontCharset*>(m_World.m_pFont); }

    CRecordingWorld m_Recording;
    CStubGameWorld m_World;
    std::string m_Settings;
    std::unique_ptr<CParamText> m_pParam;
    TempDir m_Dir;
};

TEST_F(MainFontTest, StartsCharsetFontComesFromTheSampleArchive)
{
    OpenMain(std::string(TEST_BINARY_DIR) + "/game/Data_full_Win32/Vantermoorlock_full_Win32.pak");
    // The argument 1 asks for the charset font whatever LOAD_FONT_TYPE says; with 0 that setting
    // picks the kind.
    ASSERT_EQ(m_World.LoadFont(1), RESULT_OK);
    EXPECT_EQ(m_World.m_nFontType, FONT_TYPE_CHARSET);
    ASSERT_NE(Charset(), nullptr);
    ASSERT_EQ(Charset()->GetPageCount(), 2u);
    for (uint32_t page = 0; page < 2; ++page)
    {
        C3DTexture* texture = Charset()->GetTexture(page);
        ASSERT_NE(texture, nullptr) << page;
        EXPECT_EQ(texture->GetWidth(), 1024) << page;
        // The image and the charset file are separate entries, so this shows that each page got
        // the image its metrics were made for.
        EXPECT_EQ(texture->GetHeight(), Charset()->m_pMetrics[page].m_fAtlasHeight) << page;
        // The page number replaces %d in the texture path setting, and the texture keeps the
        // resulting name.
        EXPECT_STREQ(reinterpret_cast<const char*>(Utf16ToUtf8(texture->GetName()).c_str()),
                     page == 0 ? "fonts/ZUZUR.desktop.0.png" : "fonts/ZUZUR.desktop.1.png");
    }
    // Loading again replaces the font.
    ASSERT_EQ(m_World.LoadFont(1), RESULT_OK);
    EXPECT_EQ(Charset()->GetPageCount(), 2u);
}

TEST_F(MainFontTest, SampleFontDrawsEverySymbolOfTheSampleStringTables)
{
    const std::string data = std::string(TEST_BINARY_DIR) + "/game/Data_full_Win32/";
    OpenMain(data + "Vantermoorlock_full_Win32.pak");
    ASSERT_EQ(m_World.LoadFont(1), RESULT_OK);
    // The string tables are in the external archive, so it is opened through a record of its own,
    // leaving the world's main archive alone.
    PackerRecord entry = {};
    entry.m_pFile = std::fopen((data + "Vantermoorlock_external_Win32.pak").c_str(), "rb");
    ASSERT_NE(entry.m_pFile, nullptr);
    // Closes the file even when one of the assertions below leaves the test early.
    const std::unique_ptr<FILE, int (*)(FILE*)> closer(entry.m_pFile, std::fclose);
    // The search fills in the entry's offset and size, which the seek and the read below depend
    // on.
    ASSERT_EQ(FindPackerEntry(u"strings/_symbols.utf8.indexed.ucs2.raw", &entry), RESULT_OK);
    std::vector<uint8_t> file(entry.m_nEntrySize);
    ASSERT_EQ(std::fseek(entry.m_pFile, static_cast<long>(entry.m_nEntryOffset), SEEK_SET), 0);
    ASSERT_EQ(std::fread(file.data(), 1, file.size(), entry.m_pFile), file.size());
    // The string-table header, then one symbol per character code.
    const uint32_t count = file[1] | file[2] << 8 | file[3] << 16 | static_cast<uint32_t>(file[4]) << 24;
    // Checked before the loop, which reads 2 bytes per code after the 10-byte header without
    // further bounds checks.
    ASSERT_GE(file.size(), 10u + 2u * count);
    CZelphFontCharset* font = Charset();
    uint32_t pastLatin1 = 0;
    for (uint32_t code = 0; code < count; ++code)
    {
        const uint16_t symbol = static_cast<uint16_t>(file[10 + 2 * code] | file[11 + 2 * code] << 8);
        // Symbols below 256 are on page 0; the test is about those that need a further page.
        if (symbol < 256)
            continue;
        ++pastLatin1;
        std::u16string text = {static_cast<char16_t>(symbol)};
        font->RemapText(text.data());
        // The table leads from code to symbol and the font's remap back again. A mismatch means
        // the font and the string tables were built from different symbol lists.
        EXPECT_EQ(text[0], code) << "symbol " << symbol;
        EXPECT_FALSE(IsEmptyGlyph(font->m_pGlyphs[symbol])) << "symbol " << symbol;
    }
    // Guards against a table without such symbols, for which the loop would pass with nothing
    // checked.
    EXPECT_GT(pastLatin1, 0u) << "the French texts use characters past Latin-1";
}

TEST_F(MainFontTest, PagesFollowTheExternalArchiveOnlyWhilePageZeroCameFromIt)
{
    CharsetData charset;
    charset.m_nTextureCount = 2;
    charset.m_Pages.resize(2);
    charset.m_Rects.resize(512);
    // The glyphs may stay empty, but the reference size and atlas width must not be zero or the
    // charset file would be refused.
    charset.m_Metrics.assign(2, FontMetrics{10, {0, 0, 0}, 16.0f, 16.0f});
    const std::string file = AsString(BuildCharsetFile(charset));
    const std::string png = SmallPng();
    const std::string mainPath = m_Dir.File("main.pak");
    m_Dir.Write("main.pak", BuildPak({{"fonts/ZUZUR.desktop.charset", file},
                                      {"fonts/ZUZUR.desktop.0.png", png},
                                      {"fonts/ZUZUR.desktop.1.png", png}},
                                     PROGRAM_KEY));
    // This archive has page 0 but not page 1.
    m_Dir.Write("external.pak", BuildPak({{"fonts/ZUZUR.desktop.0.png", png}}, PROGRAM_KEY));
    OpenMain(mainPath);
    ASSERT_EQ(m_World.OpenExternalArchive(m_Dir.WideFile("external.pak").c_str()), RESULT_OK);
    // Page 0 is found in the external archive, which commits the other pages to it. Page 1 is then
    // not taken from the main archive, although it is there.
    EXPECT_EQ(m_World.LoadFont(1), RESULT_FAIL) << "page 1 is missing from the external archive";

    // Without page 0 in the external archive, the choice falls on the main one for both pages.
    m_Dir.Write("external.pak", BuildPak({{"fonts/other.png", png}}, PROGRAM_KEY));
    ASSERT_EQ(m_World.OpenExternalArchive(m_Dir.WideFile("external.pak").c_str()), RESULT_OK);
    EXPECT_EQ(m_World.LoadFont(1), RESULT_OK) << "every page from the main archive";

    // A page-name setting with another conversion is never used as a format.
    UseSettings("[MAIN_FONT]\r\nMAIN_FONT_CHARSET_FILE_PATH = fonts/ZUZUR.desktop.charset\r\n"
                "MAIN_FONT_CHARSET_TEXTURE_PATH = fonts/ZUZUR.desktop.%s.png\r\n");
    // The name must hold %d for the page number; with %s the load fails before any page can be
    // found.
    EXPECT_EQ(m_World.LoadFont(1), RESULT_FAIL);
}

TEST_F(MainFontTest, CharsetFontAndPagesFromTheDataFolder)
{
    CharsetData charset;
    charset.m_nTextureCount = 2;
    charset.m_Pages.resize(2);
    charset.m_Rects.resize(512);
    charset.m_Metrics.assign(2, FontMetrics{10, {0, 0, 0}, 16.0f, 16.0f});
    // The setting's paths start with fonts/, so that folder has to exist below the data folder
    // before files are written to it.
    std::filesystem::create_directory(m_Dir.File("fonts"));
    m_Dir.Write("fonts/ZUZUR.desktop.charset", AsString(BuildCharsetFile(charset)));
    m_Dir.Write("fonts/ZUZUR.desktop.0.png", SmallPng());
    const std::u16string folder = m_Dir.WideFile("");
    m_World.SetStorage(0x4444, u"Kiv Adventure", u"Vantermoorlock", folder.c_str(), 0);
    // The charset file and page 0 are present, so the load gets as far as page 1 and the error
    // names that page's file.
    EXPECT_EQ(m_World.LoadFont(1), RESULT_FAIL) << "page 1 is missing";
    EXPECT_EQ(std::u16string(P()->m_szLastError), u"Missing file: fonts/ZUZUR.desktop.1.png");
    m_Dir.Write("fonts/ZUZUR.desktop.1.png", SmallPng());
    ASSERT_EQ(m_World.LoadFont(1), RESULT_OK);
    EXPECT_EQ(Charset()->GetTexture(1)->GetWidth(), 16);
}

TEST_F(MainFontTest, OtherKindsLoadByTheSettingsOrNameTheMissingFile)
{
    const std::vector<uint8_t> face = ReadFace();
    m_Dir.Write("main.pak", BuildPak({{"fonts/ZUZUR.TTF", AsString(face)}}, PROGRAM_KEY));
    OpenMain(m_Dir.File("main.pak"));

    // The built-in kind 1 wants the glyph pair, which this archive lacks.
    EXPECT_EQ(m_World.LoadFont(0), RESULT_FAIL);
    // The kind is recorded even though the load failed.
    EXPECT_EQ(m_World.m_nFontType, FONT_TYPE_GLYPH);
    EXPECT_EQ(std::u16string(P()->m_szLastError), u"Missing file: fonts/ZUZUR.TTF.1024x256.30.3.png");

    // 286 does not fit in 8 bits: 286 - 256 = 30 is what remains as the reference size.
    UseSettings("[MAIN_FONT]\r\nLOAD_FONT_TYPE = 0\r\nMAIN_FONT_TTF_FILE_PATH = fonts/ZUZUR.TTF\r\n"
                "MAIN_FONT_TTF_CHAR_SIZE_REF = 286\r\n");
    ASSERT_EQ(m_World.LoadFont(0), RESULT_OK);
    EXPECT_EQ(m_World.m_nFontType, FONT_TYPE_TRUETYPE);
    EXPECT_EQ(dynamic_cast<CZelphFontCharset*>(m_World.m_pFont), nullptr);
    EXPECT_EQ(m_World.m_pFont->m_pMetrics->m_nReferenceSize, 30) << "the size is cut to 8 bits";

    // A kind that names no loader makes the load fail.
    UseSettings("[MAIN_FONT]\r\nLOAD_FONT_TYPE = 3\r\n");
    EXPECT_EQ(m_World.LoadFont(0), RESULT_FAIL);
}

} // namespace
