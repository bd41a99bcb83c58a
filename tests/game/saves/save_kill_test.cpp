// A change to the profiles, the account or the options is on disk in the frame it was made: the game is
// killed right after it, in a child process, and the files are read back.
#include "game/menus/menu_item.h"
#include "game/menus/menu_pages.h"
#include "game/menus/menus.h"
#include "game/world/hidden_objects_world.h"
#include "present/brightness_manager.h"
#include "tests/support/child_process.h"
#include "tests/support/game_driver.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{
// Plays one game to make a set of saves, then for each entry of a shared table copies those saves,
// has a child process of the same test binary make the change, kills it and reads the options file
// back. Parent and child share only the entry's name, the folder and a marker path, passed in the
// environment. The marker file must exist before the kill counts, since it tells that the change
// and one frame are done.
const std::string kFolder = "/Kiv Adventure/Vantermoorlock/Vantermoorlock.v2.";
constexpr size_t kBrightness = 17;
constexpr size_t kNames = 18;
constexpr size_t kNameSize = 1 + 32 * 2;
// Equals 18 + 3 * 65, so this flag comes directly behind three name entries.
constexpr size_t kRegistered = 213;
constexpr int kChildMilliseconds = 120000;

// A file that cannot be opened reads as an empty string, which the size check on the options then
// rejects.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The slot's name in the options file, as 8-bit text.
std::string StoredName(const std::string& options, uint32_t slot)
{
    std::string name;
    // Skips the entry's leading byte, then takes the low byte of each two-byte character up to a
    // zero. For slot 1 the text starts at 18 + 65 + 1 = 84, so "Cleo" is read from 84, 86, 88 and
    // 90.
    for (size_t i = kNames + slot * kNameSize + 1; i + 1 < options.size() && options[i] != 0; i += 2)
        name += options[i];
    return name;
}

// The changes, each made by the child right before it is killed.
struct Change
{
    // Also the key by which the child finds its entry, so it must be unique in the table.
    const char* name;
    std::function<void(CHiddenObjectsWorld*)> make;
    std::function<void(const std::string& options, const std::string& folder)> check;
};

const std::vector<Change>& Changes()
{
    static const std::vector<Change> changes = {
        {"profile made",
         [](CHiddenObjectsWorld* world)
         {
             // The slot has to be chosen first, because the entered name goes to the current slot;
             // the check on slot 0 shows that "Ann" was not overwritten.
             world->GameData()->m_nProfileSlot = 1;
             world->Menus()->OnProfileNameEntered(u"Cleo");
         },
         [](const std::string& options, const std::string&)
         {
             EXPECT_EQ(StoredName(options, 1), "Cleo");
             EXPECT_EQ(StoredName(options, 0), "Ann");
         }},
        {"profile renamed", [](CHiddenObjectsWorld* world) { world->Menus()->OnProfileNameEntered(u"Bea"); },
         [](const std::string& options, const std::string&) { EXPECT_EQ(StoredName(options, 0), "Bea"); }},
        {"profile deleted",
         [](CHiddenObjectsWorld* world)
         {
             CMenus* menus = world->Menus();
             menus->SetPage(MENU_PAGE_PROFILES);
             // The click opens the erase question for slot 0, and the confirm after it answers
             // that page.
             menus->OnItemClick(MENU_ID_PROFILE_SLOT | MENU_PART_FOURTH);
             menus->OnConfirm();
         },
         [](const std::string& options, const std::string& folder)
         {
             EXPECT_EQ(StoredName(options, 0), "");
             EXPECT_FALSE(std::filesystem::exists(folder + kFolder + "profile_normal_full_0.sav"));
         }},
        {"account forgotten",
         [](CHiddenObjectsWorld* world)
         {
             world->Menus()->SetPage(MENU_PAGE_FORGET_ACCOUNT);
             world->Menus()->OnConfirm();
         },
         [](const std::string& options, const std::string&)
         {
             ASSERT_GT(options.size(), kRegistered);
             EXPECT_EQ(options[kRegistered], 0);
         }},
        {"option changed", [](CHiddenObjectsWorld* world) { world->m_pBrightnessManager->SetBrightness(40); },
         [](const std::string& options, const std::string&)
         {
             ASSERT_GT(options.size(), kBrightness);
             EXPECT_EQ(static_cast<uint8_t>(options[kBrightness]), 40);
         }}};
    return changes;
}

// The child's side: start on the given saves, make the change, run the frame, say so and wait.
TEST(SaveKillChild, DISABLED_ChangeThenWaitForTheKill)
{
    const char* name = std::getenv("SAVE_KILL_CHANGE");
    const char* folder = std::getenv("SAVE_KILL_FOLDER");
    const char* marker = std::getenv("SAVE_KILL_MARKER");
    // Started without the parent's environment, the child stops here before it touches any saves.
    ASSERT_TRUE(name != nullptr && folder != nullptr && marker != nullptr);
    CGameDriver driver;
    driver.m_szSaveFolder = folder;
    ASSERT_TRUE(driver.Start());
    for (const Change& change : Changes())
        if (change.name == std::string(name))
            driver.Do(change.make);
    ASSERT_TRUE(driver.RunFrames(1));
    // The temporary stream closes at the end of this statement, so the marker is there before the
    // endless loop begins.
    std::ofstream(marker) << "changed";
    // Never returns, so no quit or destructor gets a chance to write the saves late.
    for (;;)
        driver.RunFrames(1);
}

TEST(SaveKill, AChangeIsOnDiskInTheFrameItWasMade)
{
    // The saves every child starts from: "Ann" in slot 0 with a game and a registered account.
    TempDir saves;
    {
        CGameDriver driver;
        driver.m_szSaveFolder = saves.Path();
        ASSERT_TRUE(driver.Start());
        driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                HiddenObjectsGameData* data = world->GameData();
                data->m_nProfileSlot = 0;
                world->Menus()->OnProfileNameEntered(u"Ann");
                // Gives the "account forgotten" change a set flag to clear.
                data->m_bRegistered = 1;
                world->OnMenuAction(MENU_ACTION_NEW_GAME);
            });
        ASSERT_TRUE(driver.RunToPlaying(400));
        ASSERT_EQ(driver.Quit(), 0);
    }
    const std::string profile = saves.Path() + kFolder + "profile_normal_full_0.sav";
    // Without this file at the start, the check that deleting removes it would pass for nothing.
    ASSERT_TRUE(std::filesystem::exists(profile));

    for (const Change& change : Changes())
    {
        SCOPED_TRACE(change.name);
        TempDir run;
        std::filesystem::copy(saves.Path(), run.File("saves"), std::filesystem::copy_options::recursive);
        // The killed child removes none of its temporary folders: they go with the run's.
        CChildProcess child;
        // The link is resolved here, in the parent, so the child runs this same binary and builds
        // the same table.
        ASSERT_TRUE(child.Start(
            {std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_also_run_disabled_tests",
             "--gtest_filter=SaveKillChild.DISABLED_ChangeThenWaitForTheKill"},
            run.Path(),
            {std::string("SAVE_KILL_CHANGE=") + change.name, "SAVE_KILL_FOLDER=" + run.File("saves"),
             "SAVE_KILL_MARKER=" + run.File("changed"), "TMPDIR=" + run.Path()},
            {}, run.File("errors.txt")));
        // Also ends when the child exits early, so a crash does not cost the full two minutes.
        const bool changed =
            WaitFor(kChildMilliseconds,
                    [&] { return std::filesystem::exists(run.File("changed")) || !child.Running(); });
        // This signal cannot be caught, so nothing still held in the child's own buffers reaches
        // the disk.
        child.Signal(SIGKILL);
        ASSERT_TRUE(child.Wait(10000));
        ASSERT_TRUE(changed && std::filesystem::exists(run.File("changed"))) << run.Read("errors.txt");
        // Tells a killed child from one that ended by itself and could have saved on its way out.
        EXPECT_TRUE(child.Signalled());
        const std::string options = ReadBytes(run.File("saves") + kFolder + "options.sav");
        ASSERT_EQ(options.size(), 326u);
        change.check(options, run.File("saves"));
    }
}
} // namespace
