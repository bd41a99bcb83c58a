// A new game from the main menu as a player starts it: the first level comes from the default profile of
// the sample's archive, the game is played a little, quit, and continued after a new start.
#include "game/saves/play_time.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// The first scene's objective in the sample's game strings.
constexpr int32_t FIRST_OBJECTIVE = 10;
// The match-three level, offered again as a bonus.
constexpr int32_t BONUS_LEVEL = 3;

bool LoggedVirginProfileFailure()
{
    for (const LogCapture::Line& line : LogCapture::Lines())
        if (line.m_szLine.find(u"OnLoadVirginProfile failed") != std::u16string::npos)
            return true;
    return false;
}

// From the main menu through the play page to the item; the first level is being played at the end.
void PlayFrom(CGameDriver& driver, uint32_t item)
{
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, item));
    EXPECT_EQ(driver.Level(), 0);
}

ProfileData NormalRecord(CGameDriver& driver)
{
    ProfileData record = {};
    driver.Do(
        [&record](CHiddenObjectsWorld* world) {
            record = world->GameData()->m_aProfiles[PLAY_MODE_NORMAL * 3 + world->GameData()->m_nProfileSlot];
        });
    return record;
}

float TotalTicks(const PlayTime& time)
{
    return time.m_fTicks + 1800.0f * (time.m_nMinutes + 60.0f * time.m_nHours);
}
} // namespace

TEST(DefaultProfileRun, ANewGameStartsTheFirstLevelAndContinuesAfterARestart)
{
    LogCapture log;
    const TempDir kept;
    const std::string savedGames = kept.File("save");
    float played = 0.0f;
    {
        CGameDriver driver;
        ASSERT_TRUE(driver.Start());
        PlayFrom(driver, MENU_ID_NEW_GAME);
        EXPECT_FALSE(LoggedVirginProfileFailure());
        // The first level's param took the first scene's objective from the default profile.
        int32_t objective = -1;
        driver.Do([&objective](CHiddenObjectsWorld* world) { objective = world->m_nObjectiveMessage; });
        EXPECT_EQ(objective, FIRST_OBJECTIVE);
        ASSERT_TRUE(driver.RunFrames(30));
        const ProfileData record = NormalRecord(driver);
        EXPECT_EQ(record.m_bStarted, 1);
        // Real times from the start, never none.
        ASSERT_FALSE(IsPlayTimeNone(record.m_PlayTime));
        played = TotalTicks(record.m_PlayTime);
        EXPECT_GE(played, 30.0f);
        EXPECT_EQ(driver.Quit(), 0);
        std::filesystem::copy(driver.Folder() + "/save", savedGames,
                              std::filesystem::copy_options::recursive);
    }

    CGameDriver driver;
    std::filesystem::copy(savedGames, driver.Folder() + "/save", std::filesystem::copy_options::recursive);
    ASSERT_TRUE(driver.Start());
    PlayFrom(driver, MENU_ID_CONTINUE_GAME);
    const ProfileData record = NormalRecord(driver);
    EXPECT_EQ(record.m_bStarted, 1);
    EXPECT_GE(TotalTicks(record.m_PlayTime), played);
    EXPECT_EQ(driver.Quit(), 0);
    EXPECT_FALSE(LoggedVirginProfileFailure());
}

TEST(DefaultProfileRun, ABonusReplayStartsItsLevelFromTheDefaultProfile)
{
    LogCapture log;
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ResultCode result = RESULT_FAIL;
    driver.Do([&result](CHiddenObjectsWorld* world) { result = world->PlayBonusLevel(BONUS_LEVEL); });
    EXPECT_EQ(result, RESULT_OK);
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
    EXPECT_EQ(driver.Level(), BONUS_LEVEL);
    EXPECT_FALSE(LoggedVirginProfileFailure());
    EXPECT_EQ(driver.Quit(), 0);
}
