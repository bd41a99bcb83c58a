/*
 * Checks where saved files go and what happens to them on disk: finding the data folder, building
 * a save's path, creating folders, taking over files of the older naming and keeping damaged ones.
 * The tests steer the result through the HOME and XDG_DATA_HOME variables and the application name
 * given to GetDataFolder, then look at the real folders and files. Asking for a path is not free
 * of effects: depending on its create argument, it makes folders or moves an older file.
 */
#include "game/saves/save_folder.h"
#include "game/saves/save_folder_file.h"
#include "platform/win32/environment.h"
#include "platform/win32/utf16.h"
#include "tests/game/save_world.h"
#include "tools/file_writers/pak_writer.h"

#include <cstdlib>
#include <sys/stat.h>

namespace
{
std::string SavePathOf(CHiddenObjectsWorld& world, const WCHAR* name, uint8_t create)
{
    // Also expects success from calls that yield no usable path: GetSaveFilePath reports those
    // through an empty string and not through its result.
    WCHAR path[MAX_PATH];
    EXPECT_EQ(world.GetSaveFilePath(name, create, path), RESULT_OK);
    return Utf16ToUtf8(path);
}

unsigned FolderMode(const std::string& path)
{
    // Gives the permission bits, or 0 when the path is missing or is not a folder, so a check
    // against 0 means that no folder was made.
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? (info.st_mode & 07777) : 0;
}

class SaveFolderTest : public SaveWorldTest
{
};

TEST_F(SaveFolderTest, AppDataIsTheDataHomeOrTheHomesLocalShare)
{
    // Copied into a string, because the pointer from getenv may not outlive later changes to the
    // environment.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    struct Case
    {
        const char* dataHome; // null: not set
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/data", "/srv/data"},
        // A relative value is not a data home.
        {"relative/data", home + "/.local/share"},
        {nullptr, home + "/.local/share"},
    };
    for (const Case& c : cases)
    {
        if (c.dataHome != nullptr)
            setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        WCHAR value[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(u"APPDATA", value, MAX_PATH);
        EXPECT_EQ(Utf16ToUtf8(value), c.expected) << (c.dataHome ? c.dataHome : "unset");
        // On success the length does not count the terminating zero; a buffer that is too small
        // gets the needed size with it, so the 9 characters of "/srv/data" give 10 below.
        EXPECT_EQ(length, c.expected.size());
        WCHAR folder[MAX_PATH];
        m_world.GetAppDataFolder(folder);
        EXPECT_EQ(Utf16ToUtf8(folder), c.expected + "/");
    }
    // Too small a buffer: the size it needs.
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    WCHAR small[4];
    EXPECT_EQ(GetEnvironmentVariableW(u"APPDATA", small, 4), 10u);
    EXPECT_EQ(GetEnvironmentVariableW(u"NO_SUCH_VARIABLE_AT_ALL", small, 4), 0u);
}

TEST_F(SaveFolderTest, SavedFilesLieInTheApplicationsFolderWhichCreateMakesForTheOwnerOnly)
{
    EXPECT_EQ(SavePathOf(m_world, u"options.sav", 0),
              m_home.Path() + "/Kiv Adventure\\Pinewood\\Pinewood.v2.options.sav");
    // Building the path without create leaves the disk as it was.
    EXPECT_EQ(FolderMode(m_home.Path() + "/Kiv Adventure"), 0u);

    SavePathOf(m_world, u"options.sav", 1);
    EXPECT_EQ(FolderMode(m_home.Path() + "/Kiv Adventure"), 0700u);
    EXPECT_EQ(FolderMode(m_home.Path() + "/Kiv Adventure/Pinewood"), 0700u);
}

TEST_F(SaveFolderTest, AFileOfTheOlderNamingMovesIntoPlaceUnlessTheNewOneExists)
{
    WriteSave("x", "");
    ASSERT_TRUE(WriteFileBytes(OlderPath("profile_normal_full_0.sav"), "older"));
    // Create is 0, and the mere request for the path moves the older file to its new name.
    SavePathOf(m_world, u"profile_normal_full_0.sav", 0);
    EXPECT_EQ(ReadSave("profile_normal_full_0.sav"), "older");
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(OlderPath("profile_normal_full_0.sav"), bytes));

    ASSERT_TRUE(WriteFileBytes(OlderPath("profile_normal_full_0.sav"), "stale"));
    SavePathOf(m_world, u"profile_normal_full_0.sav", 0);
    // The new file wins, and the older one stays where it is, neither moved nor deleted.
    EXPECT_EQ(ReadSave("profile_normal_full_0.sav"), "older");
    EXPECT_TRUE(ReadFileBytes(OlderPath("profile_normal_full_0.sav"), bytes));
    // Creating the folders moves nothing.
    ASSERT_TRUE(WriteFileBytes(OlderPath("options.sav"), "older"));
    SavePathOf(m_world, u"options.sav", 1);
    EXPECT_EQ(ReadSave("options.sav"), "<none>");
}

TEST_F(SaveFolderTest, NoSavePathWithoutAUsableFolderOrName)
{
    // Both variables have to go: with either one set, the home folder would be found without the
    // password database.
    unsetenv("XDG_DATA_HOME");
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    unsetenv("HOME");
    // The password database still knows the home folder.
    EXPECT_NE(SavePathOf(m_world, u"options.sav", 0), "");
    setenv("HOME", home.c_str(), 1);

    setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
    m_world.GetDataFolder(u"../escape", nullptr);
    EXPECT_EQ(SavePathOf(m_world, u"options.sav", 1), "");
    // The name that leads out of the folder is refused before anything is created, even though
    // create was 1.
    EXPECT_EQ(FolderMode(m_home.Path() + "/Kiv Adventure"), 0u);
    // Back to a usable name, so that only the length of the file name can cause the next empty
    // path.
    m_world.GetDataFolder(u"Pinewood", nullptr);
    const std::string longName(300, 'n');
    const std::u16string wideName(longName.begin(), longName.end());
    EXPECT_EQ(SavePathOf(m_world, wideName.c_str(), 0), "");
}

TEST_F(SaveFolderTest, CreateFoldersMakesEveryFolderInTurnAndFailsBehindAFile)
{
    std::u16string path = m_home.WideFile("a/b\\c");
    std::vector<WCHAR> buffer(path.begin(), path.end());
    // CreateFolders works on the caller's buffer and leaves a closing backslash in it, so the
    // buffer needs room beyond the path. The zeros added here also end the string.
    buffer.resize(MAX_PATH, 0);
    EXPECT_EQ(CreateFolders(buffer.data()), RESULT_OK);
    EXPECT_EQ(Utf16ToUtf8(buffer.data()).back(), '\\');
    EXPECT_EQ(FolderMode(m_home.File("a/b/c")), 0700u);
    // Made again: every folder exists already.
    EXPECT_EQ(CreateFolders(buffer.data()), RESULT_OK);

    m_home.Write("file", "x");
    path = m_home.WideFile("file/d");
    buffer.assign(path.begin(), path.end());
    buffer.resize(MAX_PATH, 0);
    // "file" is a regular file, so no folder can be made below it.
    EXPECT_EQ(CreateFolders(buffer.data()), RESULT_FAIL);
}

TEST_F(SaveFolderTest, TheDataFolderSetsTheArchiveStorageAndTheConstructionPrefix)
{
    m_world.GetDataFolder(u"Pinewood", nullptr);
    EXPECT_EQ(std::u16string(m_world.m_pPrivate->m_szDataFolder), u"Data_full_Win32\\");
    EXPECT_EQ(m_world.m_nStorageFlags, 0x2422u);
    // The prefix under which the archive is searched: joined with "_profile.full.raw", it gives
    // the entry that holds the default profile.
    EXPECT_EQ(std::u16string(m_pData->m_szRawFolder), u"_raw.full.Win32/");
    EXPECT_EQ(std::u16string(m_world.m_szAppName), u"Pinewood");
}
TEST_F(SaveFolderTest, AnUnreadableFileIsKeptBesideNeverOverAnOlderCopyAndErasedWithIt)
{
    WriteSave("options.sav", "first");
    const std::u16string path = Utf8ToUtf16(SavePath("options.sav").c_str());
    std::string kept;
    ASSERT_TRUE(KeepDamagedFile(path.c_str(), &kept));
    EXPECT_EQ(kept, SavePath("options.sav.damaged"));
    EXPECT_TRUE(HasDamagedFile(path.c_str()));
    // The damaged file was renamed and not copied, so its old name is free; a missing file has the
    // size -1.
    EXPECT_EQ(SavedFileSize(path.c_str()), -1);

    WriteSave("options.sav", "second");
    ASSERT_TRUE(KeepDamagedFile(path.c_str(), &kept));
    EXPECT_EQ(kept, SavePath("options.sav.damaged.1"));
    EXPECT_EQ(ReadSave("options.sav.damaged"), "first");
    EXPECT_EQ(ReadSave("options.sav.damaged.1"), "second");
    // Nothing to keep: nothing changes.
    EXPECT_FALSE(KeepDamagedFile(path.c_str(), &kept));

    // A new save beside two kept copies. RemoveSavedFile takes all three, and calling it again
    // with nothing left still succeeds.
    WriteSave("options.sav", "third");
    EXPECT_EQ(SavedFileSize(path.c_str()), 5);
    EXPECT_TRUE(RemoveSavedFile(path.c_str()));
    for (const char* name : {"options.sav", "options.sav.damaged", "options.sav.damaged.1"})
        EXPECT_EQ(ReadSave(name), "<none>") << name;
    EXPECT_TRUE(RemoveSavedFile(path.c_str()));
}
} // namespace
