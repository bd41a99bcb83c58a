/*
 * Checks how the world saves and loads options.sav, down to single bytes. OptionsFixture builds a
 * file by hand from plain values and SetSavedState puts matching values into a live world, so a
 * save can be compared with the fixture's bytes and a load with its fields. The password is
 * followed separately, through the credential store. A save succeeds only once the strings and
 * brightness managers are loaded, while a load works without them.
 */
#include "platform/secret/credentials.h"
#include "platform/win32/utf16.h"
#include "present/brightness_manager.h"
#include "present/strings_manager.h"
#include "tests/game/save_world.h"
#include "tools/file_writers/little_endian_bytes.h"
#include "tools/file_writers/pak_writer.h"

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace
{
// A text field of so many units, each unit bit-inverted when asked; zeros after the text.
std::string Field(const std::u16string& text, size_t units, bool inverted)
{
    // Only the text's own units are inverted and the padding stays zero, so an empty password is
    // 24 zero bytes even when inverted. Text as long as the field leaves no terminator, and longer
    // text is cut.
    std::u16string field(units, u'\0');
    for (size_t i = 0; i < text.size() && i < units; ++i)
        field[i] = inverted ? static_cast<char16_t>(~text[i]) : text[i];
    return Utf16LeBytes(field);
}

std::string Name(const std::u16string& name)
{
    // A leading byte of 2, then 32 units: 65 bytes for each name, whatever its length.
    return std::string(1, '\x02') + Field(name, 32, false);
}

// The defaults make a file that loads in full, so a test changes just the fields it is about.
struct OptionsFixture
{
    uint16_t version = 12;
    uint8_t marker = 2;
    uint8_t fullscreen = 1;
    uint32_t language = 3;
    uint8_t slot = 1;
    float music = 0.25f;
    float sound = 0.75f;
    uint8_t brightness = 200;
    std::u16string names[3] = {u"Anna", u"", u"Zoe"};
    uint8_t registered = 1;
    // Twelve characters fill the login field exactly, so the file holds no terminator for it.
    std::u16string login = u"abcdefghijkl";
    std::u16string legacyPassword;
    std::u16string email = u"me@example.org";

    // Laid out field by field as the file holds them.
    std::string Bytes() const
    {
        // The offsets matter to the tests below: version at 0, marker 2, full screen 3, language
        // 4, slot 8, music 9, sound 13, brightness 17, names from 18, registered 213, login 214,
        // password 238 and email 262, ending at 326.
        std::string bytes = LittleEndian16(version) + std::string(1, static_cast<char>(marker)) +
                            std::string(1, static_cast<char>(fullscreen)) + LittleEndian32(language) +
                            std::string(1, static_cast<char>(slot)) + LittleEndianFloat(music) +
                            LittleEndianFloat(sound) + std::string(1, static_cast<char>(brightness));
        for (const std::u16string& name : names)
            bytes += Name(name);
        bytes += std::string(1, static_cast<char>(registered)) + Field(login, 12, true) +
                 Field(legacyPassword, 12, true) + Field(email, 32, true);
        return bytes;
    }
};

class OptionsFileTest : public SaveWorldTest
{
protected:
    ResultCode Load()
    {
        // The same name and folder as in the base constructor, so the load looks where WriteSave
        // puts its file.
        const std::u16string folder = m_data.WideFile("");
        return m_world.LoadOptions(u"Pinewood", folder.c_str());
    }

    // The state that the fixture's defaults describe, as the managers would hold it.
    void SetSavedState()
    {
        ASSERT_EQ(m_world.LoadStringsManager(), RESULT_OK);
        m_world.m_pStringsManager->m_nLanguage = 3;
        ASSERT_EQ(m_world.LoadBrightnessManager(), RESULT_OK);
        m_world.m_pBrightnessManager->m_nBrightness = 200;
        m_world.m_pPrivate->m_bFullscreen = 1;
        m_pData->m_nProfileSlot = 1;
        // The middle name is not set, since the fixture expects it to be empty.
        SetText(m_pData->m_aszProfileNames[0], u"Anna");
        SetText(m_pData->m_aszProfileNames[2], u"Zoe");
        m_pData->m_bRegistered = 1;
        SetText(m_pData->m_szLogin, u"abcdefghijkl");
        SetText(m_pData->m_szPassword, u"secret");
        SetText(m_pData->m_szEmail, u"me@example.org");
    }

    static void SetText(WCHAR* field, const std::u16string& text)
    {
        // Copies the terminator too. Nothing checks the length, so the caller must leave room for
        // one unit more than the text.
        std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    }

    std::u16string StoredPassword()
    {
        // Asks the credential store directly under the world's own key, so the result does not
        // depend on what the game data holds.
        WCHAR key[MAX_PATH];
        m_world.GetPasswordKey(key);
        PCREDENTIALW credential = nullptr;
        if (!CredReadW(key, CRED_TYPE_GENERIC, 0, &credential))
            return u"<none>";
        // The blob is taken by its size in bytes and needs no terminator: 12 bytes give the 6
        // units of "secret".
        std::u16string text(reinterpret_cast<const char16_t*>(credential->CredentialBlob),
                            credential->CredentialBlobSize / 2);
        CredFree(credential);
        return text;
    }
};

TEST_F(OptionsFileTest, TheWrittenFileIsTheHandMadeOneWithoutThePasswordOwnerOnly)
{
    SetSavedState();
    ASSERT_EQ(m_world.SaveOptions(), RESULT_OK);

    OptionsFixture expected;
    // Without an audio engine both volumes are full.
    expected.music = 1.0f;
    expected.sound = 1.0f;
    const std::string bytes = ReadSave("options.sav");
    EXPECT_EQ(bytes.size(), 326u);
    // The fixture's password is empty, so equal bytes also show that "secret" stayed out of the
    // file.
    EXPECT_EQ(bytes, expected.Bytes());
    EXPECT_EQ(SaveMode("options.sav"), 0600u);
    EXPECT_EQ(StoredPassword(), u"secret");
    // The game keeps the plain login.
    EXPECT_EQ(std::u16string(m_pData->m_szLogin), u"abcdefghijkl");
}

TEST_F(OptionsFileTest, AnOldFilesPasswordMovesIntoTheProtectedStorageAndOutOfTheFile)
{
    OptionsFixture file;
    file.legacyPassword = u"hunter2";
    // These four values are out of range and must be corrected on loading: language 12 becomes
    // none, slot 7 becomes 2, music 1.5 becomes 1.0 and sound -0.5 becomes 0.0.
    file.language = 12;
    file.slot = 7;
    file.music = 1.5f;
    file.sound = -0.5f;
    WriteSave("options.sav", file.Bytes());

    ASSERT_EQ(Load(), RESULT_OK);
    EXPECT_EQ(std::u16string(m_pData->m_szPassword), u"hunter2");
    EXPECT_EQ(StoredPassword(), u"hunter2");
    // A login that fills its field reads back whole.
    EXPECT_EQ(std::u16string(m_pData->m_szLogin), u"abcdefghijkl");
    EXPECT_EQ(std::u16string(m_pData->m_szEmail), u"me@example.org");
    EXPECT_EQ(m_world.m_nLanguage, LANGUAGE_NONE);
    EXPECT_EQ(m_pData->m_nProfileSlot, 2u);
    EXPECT_EQ(m_world.m_fMusicVolume, 1.0f);
    EXPECT_EQ(m_world.m_fSoundVolume, 0.0f);
    EXPECT_EQ(m_world.m_nBrightness, 200u);
    EXPECT_EQ(m_world.m_pPrivate->m_bFullscreen, 1u);

    ASSERT_EQ(m_world.LoadStringsManager(), RESULT_OK);
    ASSERT_EQ(m_world.LoadBrightnessManager(), RESULT_OK);
    ASSERT_EQ(m_world.SaveOptions(), RESULT_OK);
    // The 24 bytes from 238 are the password's 12 units; zeros mean an empty text, as padding is
    // not inverted.
    EXPECT_EQ(ReadSave("options.sav").substr(238, 24), std::string(24, '\0'));

    // The next run takes the password from the storage.
    CHiddenObjectsWorld next;
    const std::u16string folder = m_data.WideFile("");
    ASSERT_EQ(next.LoadOptions(u"Pinewood", folder.c_str()), RESULT_OK);
    EXPECT_EQ(std::u16string(next.GameData()->m_szPassword), u"hunter2");
}

TEST_F(OptionsFileTest, TheBrightnessIsOneByteAndAFullNameIsTerminated)
{
    OptionsFixture file;
    // The next byte in the file is the first name's leading 2, so a load that took two bytes here
    // would give 0x0240.
    file.brightness = 0x40;
    // All 32 units are used, so the load has to give up the last one for a terminator. Zoe,
    // checked after it, shows that the next name is still read from its right place.
    file.names[1] = std::u16string(32, u'x');
    WriteSave("options.sav", file.Bytes());
    ASSERT_EQ(Load(), RESULT_OK);
    EXPECT_EQ(m_world.m_nBrightness, 0x40u);
    EXPECT_EQ(std::u16string(m_pData->m_aszProfileNames[1]), std::u16string(31, u'x'));
    EXPECT_EQ(std::u16string(m_pData->m_aszProfileNames[2]), u"Zoe");
}

TEST_F(OptionsFileTest, ACutFileKeepsWhatWasReadAndABadHeadReadsNothing)
{
    const std::string whole = OptionsFixture().Bytes();
    // Cut inside the sound volume: full screen, language, slot and music volume are read.
    WriteSave("options.sav", whole.substr(0, 15));
    EXPECT_EQ(Load(), RESULT_FAIL);
    EXPECT_EQ(m_world.m_nLanguage, 3u);
    EXPECT_EQ(m_pData->m_nProfileSlot, 1u);
    EXPECT_EQ(m_world.m_fMusicVolume, 0.25f);
    // The 15 bytes end two bytes into the sound volume, which starts at 13. The partial value is
    // not taken: sound and brightness keep the values they have when nothing is read.
    EXPECT_EQ(m_world.m_fSoundVolume, 1.0f);
    EXPECT_EQ(m_world.m_nBrightness, 0xFFFFu);

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    OptionsFixture oldVersion;
    oldVersion.version = 11;
    OptionsFixture otherMarker;
    otherMarker.marker = 3;
    const Case cases[] = {
        {"version 11", oldVersion.Bytes()}, {"marker 3", otherMarker.Bytes()}, {"empty", ""}};
    for (const Case& c : cases)
    {
        // A new world for each case, because m_world already holds values from the cut file.
        CHiddenObjectsWorld world;
        WriteSave("options.sav", c.bytes);
        const std::u16string folder = m_data.WideFile("");
        EXPECT_EQ(world.LoadOptions(u"Pinewood", folder.c_str()), RESULT_FAIL) << c.what;
        EXPECT_EQ(world.m_nLanguage, LANGUAGE_NONE) << c.what;
        EXPECT_EQ(world.m_fMusicVolume, 1.0f) << c.what;
        EXPECT_EQ(world.m_nBrightness, 0xFFFFu) << c.what;
        EXPECT_EQ(world.GameData()->m_szLogin[0], 0) << c.what;
    }
}

TEST_F(OptionsFileTest, OnlyAFileOfTheOlderNamingIsMovedAndRead)
{
    // Called for its side effect: it creates the folders that the older name needs too, while
    // options.sav is still missing under the current name.
    WriteSave("unused", "");
    ASSERT_TRUE(WriteFileBytes(OlderPath("options.sav"), OptionsFixture().Bytes()));
    ASSERT_EQ(Load(), RESULT_OK);
    EXPECT_EQ(std::u16string(m_pData->m_aszProfileNames[0]), u"Anna");
    EXPECT_EQ(ReadSave("options.sav"), OptionsFixture().Bytes());
}

TEST_F(OptionsFileTest, NothingIsWrittenWithoutTheStringsAndBrightnessManagers)
{
    // The text need not be a valid options file, as nothing loads it; it only shows whether a save
    // touched the file.
    WriteSave("options.sav", "good");
    EXPECT_EQ(m_world.SaveOptions(), RESULT_FAIL);
    ASSERT_EQ(m_world.LoadStringsManager(), RESULT_OK);
    EXPECT_EQ(m_world.SaveOptions(), RESULT_FAIL);
    EXPECT_EQ(ReadSave("options.sav"), "good");
}

TEST_F(OptionsFileTest, ASaveThatFailsPartWayLeavesTheOldFileWhole)
{
    const std::string good = OptionsFixture().Bytes();
    WriteSave("options.sav", good);
    SetSavedState();
    // Differs from the 200 in the old file, so the final save can be told from it.
    m_world.m_pBrightnessManager->m_nBrightness = 17;

    // The disk takes 100 bytes of the file, then refuses the rest.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    // Writing past this limit raises SIGXFSZ, which would end the process by default; with the
    // signal ignored, the write just fails.
    rlimit oldLimit = {};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    // Only the soft limit is lowered, so it can be raised again without privileges. It holds for
    // the whole process and is therefore restored before the checks.
    limit.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &limit);
    const ResultCode result = m_world.SaveOptions();
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, RESULT_FAIL);
    EXPECT_EQ(ReadSave("options.sav"), good);
    EXPECT_EQ(ReadSave("options.sav.tmp"), "<none>");

    ASSERT_EQ(m_world.SaveOptions(), RESULT_OK);
    // Offset 17 is the brightness byte: the same state saves normally once the limit is lifted.
    EXPECT_EQ(ReadSave("options.sav")[17], 17);
}
} // namespace
