/*
 * Checks where a world gets its files and settings from, and the defaults it has before anything
 * is set up. StorageTest writes archives into a temporary folder, opens them through the world and
 * reads entries back as strings. The storage flags choose between archive, disk and static data,
 * and an open external archive changes which entries are found. Further tests cover names, default
 * hooks, raw file headers and the scaling and speed of a managed load.
 */
#include "core/program_key.h"
#include "core/stream.h"
#include "tests/core/world_fakes.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
// Everything left in the stream, which is then closed and deleted.
std::string ReadAll(CStream* stream)
{
    std::string out;
    char c;
    // Reading starts at the stream's current position, so a stream whose header has already been
    // read gives only its body.
    while (stream->Read(&c, 1, 1))
        out += c;
    stream->Close();
    // The stream belongs to whoever opened it, and this helper takes it over. The caller must not
    // touch the pointer afterwards.
    delete stream;
    return out;
}

// Low byte first: 263 is 0x0107 and becomes the bytes 07 01.
std::string U16(uint16_t v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Low byte first as well: 300 is 0x12C and becomes 2C 01 00 00.
std::string U32(uint32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

const char STATIC_SETTINGS[] = "\r\n[HINT]\r\nDELAY = 9\r\n";

// Stands in for the program's table of static data and knows one name. Any other name fails and
// leaves the record as it was.
ResultCode FindStatic(const WCHAR* name, StaticDataRecord* record)
{
    if (std::u16string(name) != u"static.ini")
        return RESULT_FAIL;
    record->m_pAddress = STATIC_SETTINGS;
    // The terminating zero of the literal is not part of the data. The record points into a static
    // array, so the address stays valid after the return.
    record->m_nSize = sizeof STATIC_SETTINGS - 1;
    return RESULT_OK;
}

// Lays out a raw file: 2 bytes of version, 4 bytes of tag length, the tag without a terminator,
// then the body. With the 14-letter tag used below, the body starts at offset 20.
std::string RawFile(uint16_t version, const std::string& tag, const std::string& body)
{
    return U16(version) + U32(static_cast<uint32_t>(tag.size())) + tag + body;
}

// A game world over a main archive and, when given, an external one, with the game's storage flags.
class StorageTest : public testing::Test
{
protected:
    // The main archive is opened first, then the storage settings are made, and the external
    // archive comes last. A null external pointer means that none is opened at all.
    void Open(const std::vector<PakInput>& main, const std::vector<PakInput>* external = nullptr)
    {
        m_dir.Write("main.pak", BuildPak(main, PROGRAM_KEY));
        ASSERT_EQ(m_world.SetParameters(nullptr, nullptr, nullptr, m_dir.WideFile("main.pak").c_str(), 0,
                                        FindPackerEntry, nullptr),
                  RESULT_OK);
        m_world.SetStorage(0x2422, u"Kiv Adventure", u"Vantermoorlock", u"Data\\", 0);
        if (external != nullptr)
        {
            m_dir.Write("external.pak", BuildPak(*external, PROGRAM_KEY));
            ASSERT_EQ(m_world.OpenExternalArchive(m_dir.WideFile("external.pak").c_str()), RESULT_OK);
        }
    }
    // Answers "<null>" when the file cannot be opened, which keeps a refusal apart from an empty
    // file, whose text is "".
    std::string Read(const char16_t* name, uint32_t source)
    {
        CStream* stream = m_world.OpenFile(name, source);
        return stream != nullptr ? ReadAll(stream) : "<null>";
    }
    void TearDown() override { m_world.Unload(); }

    // Declared before the world, so it is destroyed after it: the archives the world holds open
    // are files in this folder.
    TempDir m_dir;
    FakeGameWorld m_world;
};
} // namespace

TEST(ManagedWorld, TitleStorageAndNames)
{
    FakeGameWorld world;
    WCHAR title[MAX_PATH];
    EXPECT_EQ(world.GetTitle(u"Kiv Adventure", u"Vantermoorlock", title), RESULT_OK);
    EXPECT_EQ(std::u16string(title), u"Kiv Adventure - Vantermoorlock");
    EXPECT_EQ(world.m_pfnEventCallback(21, 0), RESULT_FAIL);
    // The state before SetStorage: a flag value of its own and a resource name offset of -1, which
    // SetStorage turns into 0 below.
    EXPECT_EQ(world.m_nStorageFlags, 0x400u);
    EXPECT_EQ(world.m_pPrivate->m_nResourceNameOffset, -1);

    // Names longer than their buffers are cut.
    world.SetStorage(0x2422, u"Kiv Adventure", u"Vantermoorlock with a name of more than 31 letters",
                     u"Data\\", 0);
    EXPECT_EQ(world.GetFileSource(), STORAGE_ARCHIVE);
    EXPECT_EQ(world.GetTextureSource(), STORAGE_ARCHIVE);
    EXPECT_EQ(std::u16string(world.m_pPrivate->m_szDataFolder), u"Data\\");
    EXPECT_EQ(world.m_pPrivate->m_nResourceNameOffset, 0);
    char name[WORLD_NAME_SIZE];
    // The answer is the length of the name as kept: 31 characters, with the terminator coming on
    // top.
    EXPECT_EQ(world.GetAppNameA(name), 31u);
    EXPECT_EQ(std::string(name), "Vantermoorlock with a name of m");
}

TEST(ManagedWorld, DefaultHooksOfANewWorld)
{
    FakeGameWorld world;
    // Until the main function installs its own, world events are not handled.
    ASSERT_NE(world.m_pfnEventCallback, nullptr);
    EXPECT_EQ(world.m_pfnEventCallback(21, 0), RESULT_FAIL);
    // The default answers differ: these two hooks succeed, while ReservedHook fails like the event
    // callback.
    EXPECT_EQ(world.OnSystemEvent(3), RESULT_OK);
    EXPECT_EQ(world.OnReserved(), RESULT_OK);
    EXPECT_EQ(world.ReservedHook(), RESULT_FAIL);

    // Orientation and acceleration events leave the display as it is.
    const uint32_t rotation = world.m_pPrivate->m_nRotation;
    world.OnOrientationChange(3);
    world.OnAcceleration(0.0f, 9.8f, 0.0f);
    EXPECT_EQ(world.m_pPrivate->m_nRotation, rotation);
    // Without a cursor there is nothing to draw, and that is no failure.
    EXPECT_EQ(world.Render(), RESULT_OK);
}

TEST(ManagedWorld, LoadersWithoutTheirManagers)
{
    FakeGameWorld world;
    // Without audio module the sound managers are not needed.
    EXPECT_EQ(world.LoadSoundsManager(), RESULT_OK);
    EXPECT_EQ(world.LoadMusicManager(), RESULT_OK);
    // Success does not mean that a manager exists: the pointer stays null, so code using it has to
    // test for that.
    EXPECT_EQ(world.m_pSoundsManager, nullptr);
    // The input device has no such leniency: without an input module, acquiring it fails.
    EXPECT_EQ(world.AcquireInputDevice1(), RESULT_FAIL);

    // The charset flag makes the main font a charset atlas whatever the settings say.
    const std::string game = "\r\n[MAIN_FONT]\r\nLOAD_FONT_TYPE = 1\r\n";
    CParamMemory reader(game.data(), static_cast<uint32_t>(game.size()), 0);
    world.m_pPrivate->m_pParamPath = &reader;
    // The answer is not checked because this world has no font maker. The font type is still set,
    // and that is what the test reads.
    world.LoadFont(1);
    EXPECT_EQ(world.m_nFontType, FONT_TYPE_CHARSET);
    // Without the charset flag, the type comes out as glyph with the same settings.
    world.LoadFont(0);
    EXPECT_EQ(world.m_nFontType, FONT_TYPE_GLYPH);
}

TEST_F(StorageTest, ExternalArchiveComesFirst)
{
    const std::vector<PakInput> external = {{"a.txt", "external a"}};
    // The entry a.txt is in both archives, so the text read tells which one served it. b.txt is
    // only in the main one and shows the fallback.
    Open({{"a.txt", "main a"}, {"b.txt", "main b"}}, &external);
    EXPECT_EQ(Read(u"a.txt", 1), "external a");
    EXPECT_EQ(Read(u"b.txt", 1), "main b");
    // Source 2 keeps to the open external archive.
    EXPECT_EQ(Read(u"a.txt", SOURCE_EXTERNAL_ONLY), "external a");
    EXPECT_EQ(Read(u"b.txt", SOURCE_EXTERNAL_ONLY), "<null>");
    EXPECT_EQ(Read(u"c.txt", 1), "<null>");
}

TEST_F(StorageTest, WithoutExternalArchiveTheMainOneServes)
{
    Open({{"b.txt", "main b"}});
    // With no external archive open, even the external-only source falls back to the main one.
    EXPECT_EQ(Read(u"b.txt", SOURCE_EXTERNAL_ONLY), "main b");
    EXPECT_EQ(m_world.OpenExternalArchive(m_dir.WideFile("missing.pak").c_str()), RESULT_FAIL);
    EXPECT_EQ(std::u16string(m_world.m_pPrivate->m_szLastError),
              u"Missing file: " + m_dir.WideFile("missing.pak"));
    // This read shows that the failed opening left no external archive behind: with one in place,
    // the main archive would not be searched for this source.
    EXPECT_EQ(Read(u"b.txt", SOURCE_EXTERNAL_ONLY), "main b");
    // An archive cut inside its entry is not kept open either.
    m_dir.Write("cut.pak", BuildPak({{"b.txt", "external b"}}, PROGRAM_KEY).substr(0, 16));
    // The file exists this time, so the error text speaks of reading and not of a missing file.
    EXPECT_EQ(m_world.OpenExternalArchive(m_dir.WideFile("cut.pak").c_str()), RESULT_FAIL);
    EXPECT_EQ(std::u16string(m_world.m_pPrivate->m_szLastError),
              u"Cannot read file: " + m_dir.WideFile("cut.pak"));
    EXPECT_EQ(Read(u"b.txt", SOURCE_EXTERNAL_ONLY), "main b");
}

TEST_F(StorageTest, DiskFilesStayInTheDataFolder)
{
    m_dir.Write("x.txt", "disk x");
    const std::u16string folder = m_dir.WideFile("");
    // This flag value selects files on disk, and no archive is opened in this test.
    m_world.SetStorage(0x4000, u"Kiv Adventure", u"Vantermoorlock", folder.c_str(), 0);
    EXPECT_EQ(Read((folder + u"x.txt").c_str(), 0), "disk x");
    // The path would lead back to x.txt inside the folder, but a path with ".." is refused and not
    // resolved.
    EXPECT_EQ(Read((folder + u"sub\\..\\x.txt").c_str(), 0), "<null>");
    EXPECT_EQ(Read((folder + u"..\\x.txt").c_str(), 0), "<null>");
    EXPECT_EQ(Read(u"/etc/hostname", 0), "<null>");
    // An unknown source gives nothing.
    m_world.SetStorage(0x8000, u"", u"", folder.c_str(), 0);
    EXPECT_EQ(Read((folder + u"x.txt").c_str(), 0), "<null>");
}

TEST_F(StorageTest, RawFileHeaderChecks)
{
    const std::string tag = "Vantermoorlock";
    // The tag in nul.raw is one byte longer, but that byte is a zero and is accepted as a
    // terminator, while the extra "2" in longer.raw is not. huge.raw holds all of its 300 tag
    // bytes, so it is not refused for being short. cut.raw ends after one byte of the length and
    // short.raw after one byte of the version.
    Open({{"good.raw", RawFile(263, tag, "BODY")},
          {"old.raw", RawFile(262, tag, "BODY")},
          {"nul.raw", RawFile(263, tag + std::string(1, '\0'), "BODY")},
          {"longer.raw", RawFile(263, tag + "2", "BODY")},
          {"other.raw", RawFile(263, "Other", "BODY")},
          {"huge.raw", U16(263) + U32(300) + std::string(300, 'V')},
          {"cut.raw", U16(263) + "\x0E"},
          {"short.raw", "\x07"}});

    // A refusal comes with one of three kinds of text: an older version, a header that cannot be
    // read, or a file that is not there.
    struct Case
    {
        const char16_t* name;
        const char* body;          // null: refused
        const char16_t* errorText; // null: none
    } cases[] = {
        {u"good.raw", "BODY", nullptr},
        {u"nul.raw", "BODY", nullptr},
        {u"old.raw", nullptr, u"The raw version files changed,\na new construction must be made"},
        // A header this program cannot read names its file.
        {u"longer.raw", nullptr, u"Cannot read file: longer.raw"},
        {u"other.raw", nullptr, u"Cannot read file: other.raw"},
        {u"huge.raw", nullptr, u"Cannot read file: huge.raw"},
        {u"cut.raw", nullptr, u"Cannot read file: cut.raw"},
        {u"short.raw", nullptr, u"Cannot read file: short.raw"},
        {u"missing.raw", nullptr, u"Invalid construction,\na new construction must be made"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf16ToUtf8(c.name));
        // The last error would otherwise carry over from the case before and hide that a good file
        // sets none.
        m_world.m_pPrivate->m_szLastError[0] = 0;
        CStream* stream = m_world.LoadRawFile(c.name, RAW_FILE_VERSION, tag.c_str(), 1);
        if (c.body != nullptr)
        {
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(ReadAll(stream), c.body);
        }
        else
            EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(std::u16string(m_world.m_pPrivate->m_szLastError),
                  c.errorText != nullptr ? c.errorText : u"");
    }
}

TEST_F(StorageTest, ExternalSettings)
{
    const std::vector<PakInput> external = {{"ext.ini", "\r\n[HINT]\r\nDELAY = 7\r\n"}};
    Open({{"main.ini", "\r\n[HINT]\r\nDELAY = 3\r\n"}}, &external);
    ASSERT_EQ(m_world.LoadExternalParam_FromPacker(u"ext.ini"), RESULT_OK);
    EXPECT_EQ(m_world.m_pParamExternal->GetInt(u"HINT", u"DELAY", 0), 7);

    // While the external archive is open the main one is not searched.
    EXPECT_EQ(m_world.LoadExternalParam_FromPacker(u"main.ini"), RESULT_FAIL);
    // A failed load also drops the reader of the earlier successful one, so the settings of
    // ext.ini are gone.
    EXPECT_EQ(m_world.m_pParamExternal, nullptr);

    // A missing file gives a reader whose every setting is its default.
    EXPECT_EQ(m_world.LoadExternalParam_FromFile(m_dir.WideFile("none.ini").c_str()), RESULT_OK);
    ASSERT_NE(m_world.m_pParamExternal, nullptr);
    EXPECT_EQ(m_world.m_pParamExternal->GetInt(u"HINT", u"DELAY", 5), 5);

    // Only the matching general source is served.
    m_world.m_pPrivate->m_pfnStaticFinder = FindStatic;
    // The finder knows this name, but the flags still select the archive, so the static source is
    // refused.
    EXPECT_EQ(m_world.LoadExternalParam_FromStatic(u"static.ini"), RESULT_FAIL);
    m_world.SetStorage(0x1000, u"", u"", u"", 0);
    // Now the archive source is the refused one, although the external archive with ext.ini is
    // still open.
    EXPECT_EQ(m_world.LoadExternalParam_FromPacker(u"ext.ini"), RESULT_FAIL);
    EXPECT_EQ(m_world.LoadExternalParam_FromStatic(u"missing.ini"), RESULT_FAIL);
    ASSERT_EQ(m_world.LoadExternalParam_FromStatic(u"static.ini"), RESULT_OK);
    EXPECT_EQ(m_world.m_pParamExternal->GetInt(u"HINT", u"DELAY", 0), 9);
}

TEST_F(WorldTest, ManagedLoadScalesToTheVirtualSizeAndReadsTheSpeed)
{
    // The settings text has to be in place before MakeWorld, which builds the world from it.
    m_gameText = "\r\n[CAMERA]\r\nSPEED_FACTOR = 2.0\r\n";
    MakeWorld("");
    ASSERT_EQ(m_pWorld->Load(nullptr, 1280, 960, 32, 0, 0, 1, 1, u"Data\\", 1024, 768), RESULT_OK);
    CWorldPrivate* p = Private();
    EXPECT_EQ(p->m_nVirtualWidth, 1024);
    EXPECT_EQ(p->m_nVirtualHeight, 768);
    EXPECT_EQ(p->m_nRealWidth, 1280);
    EXPECT_EQ(p->m_nRealHeight, 960);
    // The scale is real over virtual size: 1280 / 1024 = 1.25. The viewport below uses the real
    // size, not the virtual one.
    EXPECT_FLOAT_EQ(p->m_fScaleX, 1.25f);
    EXPECT_TRUE(FakeCalls::Has("camera.SetViewport 0 0 1280 960"));

    // The game's Update sees the timer factor times the speed.
    p->m_dTimerFactor = 0.5;
    // The product below is 0.5 * 2.0 = 1.0. The block flag is set to show that one Update clears
    // it, so a game has to set it again for each frame.
    m_pWorld->m_bMouseBlocked = 1;
    m_pWorld->Update();
    EXPECT_DOUBLE_EQ(m_pWorld->m_dTimerFactorSeen, 1.0);
    EXPECT_EQ(m_pWorld->m_bMouseBlocked, 0);
    // Without input module Update never calls the pointer callbacks.
    EXPECT_TRUE(m_pWorld->m_pointer.empty());
}

TEST_F(WorldTest, ManagedLoadFailureAnswersFail)
{
    MakeWorld("");
    // Window and virtual size are equal here, and the engine's failure alone makes Load fail.
    FakeSwitches::engineLoad = RESULT_FAIL;
    EXPECT_EQ(m_pWorld->Load(nullptr, 1024, 768, 32, 0, 0, 1, 1, u"Data\\", 1024, 768), RESULT_FAIL);
}
