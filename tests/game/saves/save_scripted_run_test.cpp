// Saves through whole runs of the game: files that cannot be read are kept beside and every profile on
// disk stays reachable, failed saves are logged and caught up, an erase leaves nothing behind, and a
// kill right after a change loses nothing.
#include "core/log.h"
#include "game/menus/menu_item.h"
#include "game/menus/menu_pages.h"
#include "game/menus/menus.h"
#include "game/world/hidden_objects_world.h"
#include "present/brightness_manager.h"
#include "present/strings_manager.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/child_process.h"
#include "tests/support/game_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace
{
const std::string kApp = "Vantermoorlock";
const std::string kOptions = "options.sav";
const std::string kNormal0 = "profile_normal_full_0.sav";
const std::string kTimed0 = "profile_timed_full_0.sav";
constexpr uint32_t MENU_ID_PROFILES = 6;
constexpr uint32_t MENU_ID_OK = 0x40;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<none>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every line the game logs, with its enabled flag.
std::mutex g_logMutex;
std::vector<std::pair<uint8_t, std::u16string>> g_log;

void ObserveLog(const WCHAR*, uint8_t enabled, const WCHAR* line)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.emplace_back(enabled, line);
}

// Logged with logging on and holding the text.
bool Logged(const std::u16string& text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (const auto& line : g_log)
        if (line.first != 0 && line.second.find(text) != std::u16string::npos)
            return true;
    return false;
}

// The calling thread's right to pass over file permissions, as root has it (per thread on Linux).
bool SetPermissionOverride(bool on)
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2] = {};
    if (syscall(SYS_capget, &header, caps) != 0)
        return false;
    const uint32_t bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    if (on)
        caps[0].effective |= bits & caps[0].permitted;
    else
        caps[0].effective &= ~bits;
    return syscall(SYS_capset, &header, caps) == 0;
}

class SaveRunTest : public ::testing::Test
{
protected:
    SaveRunTest() { SetLogObserver(ObserveLog); }
    ~SaveRunTest() override
    {
        SetLogObserver(nullptr);
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.clear();
    }

    std::string Folder() const { return m_saves.Path() + "/Kiv Adventure/" + kApp; }
    std::string Path(const std::string& name) const { return Folder() + "/" + kApp + ".v2." + name; }
    std::string Saved(const std::string& name) const { return ReadBytes(Path(name)); }

    // A run on the shared saves, at its main menu.
    std::unique_ptr<CGameDriver> StartGame()
    {
        {
            std::lock_guard<std::mutex> lock(g_logMutex);
            g_log.clear();
        }
        auto driver = std::make_unique<CGameDriver>();
        driver->m_szSaveFolder = m_saves.Path();
        EXPECT_TRUE(driver->Start());
        EXPECT_TRUE(driver->RunToMainMenu());
        return driver;
    }

    // Slot 0 named "Ann" with a normal game at its first level, then quit: the saves of a played game.
    void PlayOnce()
    {
        auto driver = StartGame();
        driver->Do(
            [](CHiddenObjectsWorld* world)
            {
                world->GameData()->m_nProfileSlot = 0;
                world->Menus()->OnProfileNameEntered(u"Ann");
                world->OnMenuAction(MENU_ACTION_NEW_GAME);
            });
        EXPECT_TRUE(driver->RunToPlaying(400));
        EXPECT_EQ(driver->Quit(), 0);
        ASSERT_NE(Saved(kNormal0), "<none>");
        ASSERT_NE(Saved(kOptions), "<none>");
    }

    // The notice of a failed save is on the screen.
    static bool NoticeShown(CGameDriver& driver)
    {
        bool shown = false;
        driver.Do([&](CHiddenObjectsWorld* world) { shown = world->m_fSaveNoticeTicks > 0.0f; });
        return shown;
    }

    // The text of the notice on the screen in the game's language (empty without one).
    static std::u16string NoticeText(CGameDriver& driver)
    {
        std::u16string text;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                const int32_t index = world->m_nSaveNoticeString;
                if (index >= 0 && static_cast<uint32_t>(index) < world->m_pStringsManager->m_nCommonsCount)
                    text = world->m_pStringsManager->GetCommonsString(static_cast<uint32_t>(index));
            });
        return text;
    }

    static bool SlotStarted(CGameDriver& driver, uint32_t slot)
    {
        bool started = false;
        driver.Do([&](CHiddenObjectsWorld* world)
                  { started = world->GameData()->m_aProfiles[PLAY_MODE_NORMAL * 3 + slot].m_bStarted != 0; });
        return started;
    }

    // The slot's text and whether its item offers the erase part, on the profiles page.
    static std::pair<std::u16string, bool> ProfilesPageSlot(CGameDriver& driver, uint32_t slot)
    {
        std::pair<std::u16string, bool> seen;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CMenus* menus = world->Menus();
                menus->SetPage(MENU_PAGE_PROFILES);
                MenuPageState state = menus->GatherPageState();
                MenuItem items[MENU_PAGE_CAPACITY];
                const uint32_t count = BuildPageItems(MENU_PAGE_PROFILES, state, items);
                for (uint32_t i = 0; i < count; ++i)
                {
                    if (items[i].m_nId != MENU_ID_PROFILE_SLOT + slot)
                        continue;
                    WCHAR text[MENU_ENTRY_SIZE] = {};
                    menus->GetItemText(&items[i], text, MENU_ENTRY_SIZE, false);
                    seen = {text, (items[i].m_nParts & (MENU_PART_FOURTH << 4)) != 0};
                }
            });
        return seen;
    }

    TempDir m_saves;
};

TEST_F(SaveRunTest, AnUnreadableOptionsFileIsKeptBesideAndThePlayedProfileStaysReachable)
{
    PlayOnce();
    const std::string options = Saved(kOptions);
    std::string random(options.size(), '\0');
    std::mt19937 draw(7);
    for (char& c : random)
        c = static_cast<char>(draw());
    std::string otherVersion = options;
    otherVersion[0] = 13;
    struct Damage
    {
        const char* what;
        std::string bytes;
    };
    const Damage damages[] = {{"empty", ""},
                              {"three bytes", options.substr(0, 3)},
                              {"another version", otherVersion},
                              {"random bytes", random}};
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        WriteBytes(Path(kOptions), damage.bytes);
        auto driver = StartGame();
        // Kept beside as it was, and the log says so.
        EXPECT_EQ(ReadBytes(Path(kOptions) + ".damaged"), damage.bytes);
        EXPECT_TRUE(Logged(u"LoadOptions failed!"));
        // The title's menu says once that the settings were reset.
        EXPECT_TRUE(driver->RunFrames(2));
        EXPECT_TRUE(NoticeShown(*driver));
        EXPECT_EQ(NoticeText(*driver), u"Settings could not be read: reset, old file kept.");
        if (damage.what == damages[0].what)
        {
            EXPECT_TRUE(driver->RunFrames(20));
            EXPECT_TRUE(driver->SaveFrame(TestOutputFolder() + "save_options_reset_notice.png"));
        }
        // The name is gone with the file, the progress is not: the slot is offered with its game.
        EXPECT_TRUE(SlotStarted(*driver, 0));
        EXPECT_TRUE(ProfilesPageSlot(*driver, 0).second);
        if (damage.what == damages[3].what)
        {
            driver->RunFrames(30);
            EXPECT_TRUE(driver->SaveFrame(TestOutputFolder() + "save_options_damaged_profiles.png"));
            driver->Do([](CHiddenObjectsWorld* world) { world->OnMenuAction(MENU_ACTION_CONTINUE_GAME); });
            EXPECT_TRUE(driver->RunToPlaying(400));
            EXPECT_EQ(driver->Level(), 0);
        }
        EXPECT_EQ(driver->Quit(), 0);
        std::filesystem::remove(Path(kOptions) + ".damaged");
        // The quit wrote a whole new options file; the profile is still there for the next run.
        EXPECT_EQ(Saved(kOptions).size(), options.size());
        EXPECT_TRUE(std::filesystem::exists(Path(kNormal0)));
    }
    auto driver = StartGame();
    EXPECT_TRUE(SlotStarted(*driver, 0));
    EXPECT_FALSE(std::filesystem::exists(Path(kOptions) + ".damaged"));
    EXPECT_TRUE(driver->RunFrames(2));
    EXPECT_FALSE(NoticeShown(*driver));
    EXPECT_EQ(driver->Quit(), 0);
}

TEST_F(SaveRunTest, AnUnreadableProfileIsKeptBesideAndItsSlotSaysSoUntilErased)
{
    PlayOnce();
    const std::string profile = Saved(kNormal0);
    const std::string cut = profile.substr(0, 30);
    WriteBytes(Path(kNormal0), cut);

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run == 0 ? "the run that finds it" : "the run after");
        auto driver = StartGame();
        EXPECT_EQ(ReadBytes(Path(kNormal0) + ".damaged"), cut);
        EXPECT_FALSE(std::filesystem::exists(Path(kNormal0)));
        EXPECT_EQ(Logged(u"OnLoadProfile failed!"), run == 0);
        const auto slot = ProfilesPageSlot(*driver, 0);
        EXPECT_EQ(slot.first, u"Ann (could not be read)");
        EXPECT_TRUE(slot.second) << "the slot can be erased";
        // Its game cannot go on: the play page offers a new one.
        EXPECT_FALSE(SlotStarted(*driver, 0));
        if (run == 1)
        {
            driver->RunFrames(30);
            EXPECT_TRUE(driver->SaveFrame(TestOutputFolder() + "save_profile_damaged_slot.png"));
        }
        EXPECT_EQ(driver->Quit(), 0);
    }
}

TEST_F(SaveRunTest, AnEmptyProfileBesideAKeptCopyLosesNeither)
{
    PlayOnce();
    const std::string kept = Saved(kNormal0).substr(0, 30);
    WriteBytes(Path(kNormal0) + ".damaged", kept);
    WriteBytes(Path(kNormal0), "");
    {
        auto driver = StartGame();
        EXPECT_EQ(ProfilesPageSlot(*driver, 0).first, u"Ann (could not be read)");
        EXPECT_TRUE(Logged(u"OnLoadProfile failed!"));
        EXPECT_EQ(driver->Quit(), 0);
    }
    // The empty file is kept beside the older copy, which stays as it was.
    EXPECT_EQ(ReadBytes(Path(kNormal0) + ".damaged"), kept);
    EXPECT_EQ(ReadBytes(Path(kNormal0) + ".damaged.1"), "");
    EXPECT_FALSE(std::filesystem::exists(Path(kNormal0)));
    auto driver = StartGame();
    EXPECT_EQ(ProfilesPageSlot(*driver, 0).first, u"Ann (could not be read)");
    EXPECT_EQ(driver->Quit(), 0);
}

// Damage behind the record passes the start, which reads only the record; continuing finds it. The file
// is kept beside at once and the slot marked as the start marks it, so that the new game begun there
// writes over nothing; each damage keeps its own copy beside the older ones.
TEST_F(SaveRunTest, ASavedGameThatCannotBeContinuedIsKeptBesideBeforeTheSlotIsWrittenAgain)
{
    PlayOnce();
    // The current level behind the head, the record and the level times.
    const auto place = [](const std::string& profile)
    {
        uint32_t levels = 0;
        std::memcpy(&levels, profile.data() + 2, sizeof(levels));
        return 18 + 31 + levels * 6;
    };
    struct Damage
    {
        const char* what;
        std::function<std::string(const std::string&)> make;
    };
    const Damage damages[] = {
        {"cut to half", [](const std::string& profile) { return profile.substr(0, profile.size() / 2); }},
        {"cut by the last byte",
         [](const std::string& profile) { return profile.substr(0, profile.size() - 1); }},
        {"a flipped byte in the saved game", [&place](const std::string& profile)
         {
             std::string flipped = profile;
             flipped[place(profile) + 3] ^= 0x40;
             return flipped;
         }}};
    std::vector<std::string> kept;
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        const std::string profile = Saved(kNormal0);
        ASSERT_GT(profile.size() / 2, place(profile) + 4) << "the record stays whole";
        const std::string damaged = damage.make(profile);
        WriteBytes(Path(kNormal0), damaged);
        const std::string copy =
            Path(kNormal0) + ".damaged" + (kept.empty() ? "" : "." + std::to_string(kept.size()));

        auto driver = StartGame();
        ASSERT_TRUE(SlotStarted(*driver, 0)) << "the start reads the record only";
        EXPECT_FALSE(std::filesystem::exists(copy));
        driver->Do([](CHiddenObjectsWorld* world) { world->OnMenuAction(MENU_ACTION_CONTINUE_GAME); });
        EXPECT_TRUE(driver->RunFrames(30));
        ASSERT_EQ(driver->Boxes().size(), 1u);
        EXPECT_NE(driver->Boxes()[0].find(u"profile_normal_full_0.sav"), std::u16string::npos);
        EXPECT_EQ(driver->State(), GAME_STATE_MAIN_MENU);
        // Kept beside the moment it failed, as the start keeps an unreadable profile.
        EXPECT_EQ(ReadBytes(copy), damaged);
        EXPECT_FALSE(std::filesystem::exists(Path(kNormal0)));
        EXPECT_TRUE(Logged(u"OnLoadProfile failed!"));
        EXPECT_FALSE(SlotStarted(*driver, 0));
        EXPECT_EQ(ProfilesPageSlot(*driver, 0).first, u"Ann (could not be read)");
        if (kept.empty())
        {
            driver->RunFrames(30);
            EXPECT_TRUE(driver->SaveFrame(TestOutputFolder() + "save_not_continued_slot.png"));
        }

        driver->Do([](CHiddenObjectsWorld* world) { world->OnMenuAction(MENU_ACTION_NEW_GAME); });
        EXPECT_TRUE(driver->RunToPlaying(400));
        EXPECT_EQ(driver->Level(), 0);
        EXPECT_EQ(driver->Quit(), 0);
        kept.push_back(damaged);
        // The new game has a file of its own; every damaged one stays beside it as it was.
        EXPECT_NE(Saved(kNormal0), "<none>");
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(ReadBytes(Path(kNormal0) + ".damaged" + (i == 0 ? "" : "." + std::to_string(i))),
                      kept[i])
                << "copy " << i;
    }
}

// A kill while saving leaves the temporary file beside the whole one it was to replace: the next start
// removes the game's own, and nothing else of the folder.
TEST_F(SaveRunTest, AStartClearsTheTemporaryFilesOfSavesCutShort)
{
    PlayOnce();
    const std::string profile = Saved(kNormal0);
    const std::string options = Saved(kOptions);
    WriteBytes(Path(kNormal0) + ".tmp", profile.substr(0, profile.size() / 2));
    WriteBytes(Path(kOptions) + ".tmp", options.substr(0, 3));
    const std::string others[] = {Folder() + "/notes.sav.tmp", Path("notes.txt.tmp")};
    for (const std::string& other : others)
        WriteBytes(other, "the player's");

    auto driver = StartGame();
    EXPECT_FALSE(std::filesystem::exists(Path(kNormal0) + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(Path(kOptions) + ".tmp"));
    EXPECT_TRUE(Saved(kNormal0) == profile);
    EXPECT_TRUE(Saved(kOptions) == options);
    for (const std::string& other : others)
        EXPECT_EQ(ReadBytes(other), "the player's") << other;
    EXPECT_TRUE(SlotStarted(*driver, 0));
    EXPECT_EQ(driver->Quit(), 0);
}

TEST_F(SaveRunTest, ErasingAProfileRemovesItsFilesAndItsNameForGood)
{
    PlayOnce();
    {
        // The game is played on, left to the title and then erased: the quit must not write it back.
        auto driver = StartGame();
        driver->Do([](CHiddenObjectsWorld* world) { world->OnMenuAction(MENU_ACTION_CONTINUE_GAME); });
        EXPECT_TRUE(driver->RunToPlaying(400));
        driver->Do([](CHiddenObjectsWorld* world) { world->QuitToTitle(); });
        EXPECT_TRUE(driver->RunUntil(GAME_STATE_MAIN_MENU, 300));
        EXPECT_TRUE(ProfilesPageSlot(*driver, 0).second);
        driver->Do(
            [](CHiddenObjectsWorld* world)
            {
                CMenus* menus = world->Menus();
                menus->OnItemClick(MENU_ID_PROFILE_SLOT | MENU_PART_FOURTH);
                EXPECT_EQ(menus->m_nPage, MENU_PAGE_ERASE_PROFILE);
                menus->OnConfirm();
                EXPECT_EQ(menus->m_nPage, MENU_PAGE_PROFILES);
            });
        // Gone at once, and no file of the timed mode appears.
        EXPECT_FALSE(std::filesystem::exists(Path(kNormal0)));
        EXPECT_FALSE(std::filesystem::exists(Path(kTimed0)));
        const auto slot = ProfilesPageSlot(*driver, 0);
        EXPECT_EQ(slot.first, u"Player 1");
        EXPECT_FALSE(slot.second) << "no erase part on an empty slot";
        driver->RunFrames(30);
        EXPECT_TRUE(driver->SaveFrame(TestOutputFolder() + "save_profile_erased.png"));
        EXPECT_EQ(driver->Quit(), 0);
    }
    auto driver = StartGame();
    EXPECT_FALSE(SlotStarted(*driver, 0));
    EXPECT_EQ(ProfilesPageSlot(*driver, 0).first, u"Player 1");
    EXPECT_FALSE(std::filesystem::exists(Path(kNormal0)));
    EXPECT_FALSE(std::filesystem::exists(Path(kTimed0)));
    EXPECT_EQ(driver->Quit(), 0);
}

// A finished adventure's profile erased through the menus: the slot's next profile comes to a play page
// with no time of play and no bonus games, in the same run.
TEST_F(SaveRunTest, AnErasedFinishedProfileLeavesNoTimeAndNoBonusGamesOnThePlayPage)
{
    PlayOnce();
    auto driver = StartGame();
    driver->Do(
        [](CHiddenObjectsWorld* world)
        {
            ProfileData& record = world->GameData()->m_aProfiles[PLAY_MODE_NORMAL * 3];
            record.m_bStarted = 0;
            record.m_bFinished = 1;
            record.m_bCompleted = 1;
            record.m_BestTime = PlayTime{34 * 30.0f, 36, 0};
            world->OnSaveProfile(PLAY_MODE_NORMAL, 0);
        });
    // The play page's new game with its time, and whether the bonus games are offered; with a slot, as
    // that slot would show them.
    const auto playPage = [&driver](uint32_t slot)
    {
        std::pair<std::u16string, bool> seen;
        driver->Do(
            [&seen, slot](CHiddenObjectsWorld* world)
            {
                CMenus* menus = world->Menus();
                const uint32_t current = world->GameData()->m_nProfileSlot;
                world->GameData()->m_nProfileSlot = slot;
                MenuItem items[MENU_PAGE_CAPACITY];
                const uint32_t count = BuildPageItems(MENU_PAGE_PLAY, menus->GatherPageState(), items);
                for (uint32_t i = 0; i < count; ++i)
                {
                    WCHAR text[MENU_ENTRY_SIZE] = {};
                    if (items[i].m_nId != MENU_ID_NEW_GAME)
                        continue;
                    menus->GetItemText(&items[i], text, MENU_ENTRY_SIZE, false);
                    seen.first = text;
                }
                for (uint32_t i = 0; i < count; ++i)
                    if (items[i].m_nId == MENU_ID_MORE_BONUS)
                        seen.second = items[i].m_nState != MENU_STATE_DISABLED;
                world->GameData()->m_nProfileSlot = current;
            });
        return seen;
    };
    // Slot 2 was never played.
    const std::u16string unplayed = playPage(2).first;
    ASSERT_NE(playPage(0).first, unplayed) << "the finished game's time";
    ASSERT_TRUE(playPage(0).second);

    CPlaythroughRun run(*driver, TestOutputFolder(), "save_erased_");
    ASSERT_TRUE(driver->RunUntilFaded(100));
    ASSERT_TRUE(run.ClickOn(MENU_ID_PROFILES));
    ASSERT_TRUE(run.ClickOn(MENU_ID_PROFILE_SLOT | MENU_PART_FOURTH));
    ASSERT_EQ(run.Page(), MENU_PAGE_ERASE_PROFILE);
    ASSERT_TRUE(run.ClickOn(MENU_ID_OK));
    ASSERT_EQ(run.Page(), MENU_PAGE_PROFILES);
    ASSERT_TRUE(run.ClickOn(MENU_ID_PROFILE_SLOT | MENU_PART_SECOND));
    ASSERT_EQ(run.Page(), MENU_PAGE_PROFILE_NAME);
    run.Enter(u"Bea");
    ASSERT_TRUE(run.Frames(30));
    ASSERT_EQ(run.Page(), MENU_PAGE_PLAY);
    EXPECT_EQ(playPage(0).first, unplayed);
    EXPECT_FALSE(playPage(0).second);
    driver->Do(
        [](CHiddenObjectsWorld* world)
        {
            const ProfileData& record = world->GameData()->m_aProfiles[PLAY_MODE_NORMAL * 3];
            EXPECT_EQ(record.m_bCompleted, 0);
            EXPECT_TRUE(IsPlayTimeNone(record.m_BestTime));
        });
    run.Picture("play_page");
    EXPECT_EQ(driver->Quit(), 0);
}

TEST_F(SaveRunTest, AGameSavedPastItsLastLevelContinuesToTheEnding)
{
    PlayOnce();
    std::string profile = Saved(kNormal0);
    uint32_t levels = 0;
    std::memcpy(&levels, profile.data() + 2, sizeof(levels));
    // The current level behind the head, the record and the level times.
    const size_t place = 18 + 31 + levels * 6;
    ASSERT_GT(profile.size(), place + 4);
    std::memcpy(&profile[place], &levels, sizeof(levels));
    WriteBytes(Path(kNormal0), profile);

    auto driver = StartGame();
    EXPECT_TRUE(SlotStarted(*driver, 0));
    driver->Do([](CHiddenObjectsWorld* world) { world->OnMenuAction(MENU_ACTION_CONTINUE_GAME); });
    EXPECT_TRUE(driver->RunUntil(GAME_STATE_ENDING_LOADING, 100));
    EXPECT_FALSE(std::filesystem::exists(Path(kNormal0) + ".damaged"));
    EXPECT_EQ(driver->Quit(), 0);
}

TEST_F(SaveRunTest, TheGameOfOneSlotIsNeverSavedIntoAnotherChosenSince)
{
    PlayOnce();
    const std::string first = Saved(kNormal0);
    auto driver = StartGame();
    driver->Do(
        [](CHiddenObjectsWorld* world)
        {
            world->GameData()->m_nProfileSlot = 1;
            world->Menus()->OnProfileNameEntered(u"Bo");
            world->OnMenuAction(MENU_ACTION_NEW_GAME);
        });
    EXPECT_TRUE(driver->RunToPlaying(400));
    driver->Do([](CHiddenObjectsWorld* world) { world->QuitToTitle(); });
    EXPECT_TRUE(driver->RunUntil(GAME_STATE_MAIN_MENU, 300));
    // Back to slot 0 on the profiles page, then quit: slot 1's game stays in slot 1.
    driver->Do([](CHiddenObjectsWorld* world) { world->GameData()->m_nProfileSlot = 0; });
    EXPECT_TRUE(driver->RunFrames(2));
    EXPECT_EQ(driver->Quit(), 0);
    EXPECT_TRUE(Saved(kNormal0) == first);
    EXPECT_TRUE(std::filesystem::exists(Path("profile_normal_full_1.sav")));
}

// A save that cannot be written: the folder read-only, or no room left for the file.
struct SaveBlock
{
    const char* what;
    std::function<bool(const std::string& folder)> block;
    std::function<void(const std::string& folder)> unblock;
};

TEST_F(SaveRunTest, AFailedSaveIsLoggedKeepsTheOldFileAndIsCaughtUpByTheNextOne)
{
    rlimit limit = {};
    getrlimit(RLIMIT_FSIZE, &limit);
    const SaveBlock blocks[] = {{"read-only folder",
                                 [](const std::string& folder)
                                 {
                                     chmod(folder.c_str(), 0500);
                                     SetPermissionOverride(false);
                                     const int probe =
                                         open((folder + "/probe").c_str(), O_WRONLY | O_CREAT, 0600);
                                     if (probe >= 0)
                                         close(probe);
                                     return probe < 0;
                                 },
                                 [](const std::string& folder)
                                 {
                                     SetPermissionOverride(true);
                                     chmod(folder.c_str(), 0700);
                                 }},
                                {"full disk",
                                 [limit](const std::string&)
                                 {
                                     signal(SIGXFSZ, SIG_IGN);
                                     rlimit small = {100, limit.rlim_max};
                                     return setrlimit(RLIMIT_FSIZE, &small) == 0;
                                 },
                                 [limit](const std::string&)
                                 {
                                     setrlimit(RLIMIT_FSIZE, &limit);
                                     signal(SIGXFSZ, SIG_DFL);
                                 }}};
    for (const SaveBlock& block : blocks)
    {
        SCOPED_TRACE(block.what);
        PlayOnce();
        auto driver = StartGame();
        driver->Do([](CHiddenObjectsWorld* world) { world->OnMenuAction(MENU_ACTION_CONTINUE_GAME); });
        ASSERT_TRUE(driver->RunToPlaying(400));
        const std::string options = Saved(kOptions);
        const std::string profile = Saved(kNormal0);
        // Play time that only the next profile save keeps.
        EXPECT_TRUE(driver->RunFrames(30));

        bool blocked = false;
        driver->Do([&](CHiddenObjectsWorld*) { blocked = block.block(Folder()); });
        if (!blocked)
        {
            driver->Do([&](CHiddenObjectsWorld*) { block.unblock(Folder()); });
            ADD_FAILURE() << "the save cannot be blocked here";
            continue;
        }
        // A changed option and the quit to the title both fail; the old files stay whole, the game plays on.
        // The screen says so at the first failure only.
        EXPECT_FALSE(NoticeShown(*driver));
        driver->Do([](CHiddenObjectsWorld* world) { world->m_pBrightnessManager->SetBrightness(77); });
        EXPECT_TRUE(driver->RunFrames(2));
        EXPECT_TRUE(NoticeShown(*driver));
        if (block.what == blocks[0].what)
        {
            EXPECT_TRUE(driver->SaveFrame(TestOutputFolder() + "save_failed_notice.png"));
        }
        // The notice's seconds pass with the game's time, also in frames that draw nothing (the first
        // time round the renderer is not ready to draw).
        const bool drawn = block.what != blocks[0].what;
        driver->Do([drawn](CHiddenObjectsWorld* world) { world->m_pPrivate->m_n3DReady = drawn ? 1 : 0; });
        int frames = 0;
        while (NoticeShown(*driver) && frames++ < 200)
            driver->RunFrames(1);
        driver->Do([](CHiddenObjectsWorld* world) { world->m_pPrivate->m_n3DReady = 1; });
        EXPECT_FALSE(NoticeShown(*driver)) << "the notice goes after a few seconds";
        EXPECT_EQ(driver->State(), GAME_STATE_PLAYING);
        driver->Do([](CHiddenObjectsWorld* world) { world->QuitToTitle(); });
        for (frames = 0; driver->State() != GAME_STATE_MAIN_MENU && frames < 300; ++frames)
        {
            EXPECT_TRUE(driver->RunFrames(1));
            EXPECT_FALSE(NoticeShown(*driver)) << "told once";
        }
        EXPECT_EQ(driver->State(), GAME_STATE_MAIN_MENU);
        driver->Do([&](CHiddenObjectsWorld*) { block.unblock(Folder()); });
        EXPECT_TRUE(Logged(u"SaveOptions failed!"));
        EXPECT_TRUE(Logged(u"OnSaveProfile failed!"));
        EXPECT_TRUE(Saved(kOptions) == options);
        EXPECT_TRUE(Saved(kNormal0) == profile);

        // The next save that works writes all that waited: both options and the game left at the title.
        driver->Do([](CHiddenObjectsWorld* world) { world->m_pBrightnessManager->SetBrightness(99); });
        EXPECT_TRUE(driver->RunFrames(2));
        const std::string written = Saved(kOptions);
        ASSERT_EQ(written.size(), options.size());
        EXPECT_EQ(static_cast<uint8_t>(written[17]), 99);
        EXPECT_TRUE(Saved(kNormal0) != profile);
        EXPECT_EQ(driver->Quit(), 0);
        std::filesystem::remove_all(m_saves.Path() + "/Kiv Adventure");
    }
}
} // namespace
