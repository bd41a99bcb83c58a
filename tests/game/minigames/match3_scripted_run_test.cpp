// A scripted run of the sample's match-three level: started through the flow operations, played by clicks
// on the board the script reads and on its game buttons, quit in the middle, continued after a new start and
// finished.
#include "engine3d/container.h"
#include "game/menus/menus.h"
#include "game/minigames/match3.h"
#include "game/minigames/minigame_buttons.h"
#include "game/widgets/hint.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int32_t MATCH3_LEVEL = 3;

CMatch3* Match3Of(CHiddenObjectsWorld* world)
{
    return LevelOf<CMatch3>(world, MATCH3_LEVEL);
}

// Frames until the board rests (or the param has moved on).
bool RunUntilIdle(CGameDriver& driver, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        bool idle = false;
        driver.Do([&idle](CHiddenObjectsWorld* world) { idle = Match3Resting(world, MATCH3_LEVEL); });
        // A message over the board (the level's last words once the goal is reached) ends the wait.
        if (idle || driver.State() == GAME_STATE_LEVEL_MESSAGE)
            return true;
        if (!driver.RunFrames(1))
            return false;
    }
    return false;
}

std::vector<uint16_t> Kinds(CGameDriver& driver)
{
    std::vector<uint16_t> kinds;
    driver.Do([&kinds](CHiddenObjectsWorld* world) { kinds = Match3Kinds(world, MATCH3_LEVEL); });
    return kinds;
}

// Reads the board, plays one accepted swap by two clicks and lets it resolve; false when none is left.
bool PlaySwap(CGameDriver& driver)
{
    Match3Move move{};
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = FindSwap(Match3Of(world), &move); });
    if (!found)
        return false;
    driver.Click(move.from[0], move.from[1]);
    driver.RunFrames(1);
    driver.Click(move.to[0], move.to[1]);
    driver.RunFrames(1);
    return RunUntilIdle(driver, 300);
}

TEST(Match3ScriptedRun, PlayedWithItsButtonsQuitContinuedAndFinished)
{
    CMiniGameRun run;
    std::vector<uint16_t> kinds;
    int32_t score = 0;
    {
        CGameDriver driver;
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, MATCH3_LEVEL, 20261219));
        ASSERT_TRUE(RunUntilIdle(driver, 300));

        // The tools: the offered one is chosen by its button, which then shows as chosen.
        ASSERT_TRUE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SWAP_CHOSEN));
        ASSERT_TRUE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SHIFT_OFFERED));
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SHIFT_OFFERED));
        ASSERT_TRUE(driver.RunFrames(1));
        driver.Do([](CHiddenObjectsWorld* world) { EXPECT_TRUE(Match3Of(world)->IsShiftChosen()); });
        EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SHIFT_CHOSEN));
        EXPECT_FALSE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SWAP_CHOSEN));
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SWAP_OFFERED));
        driver.Do([](CHiddenObjectsWorld* world) { EXPECT_TRUE(Match3Of(world)->IsSwapChosen()); });

        // One swap played, then the program quit in the middle of the param: it saves the game.
        ASSERT_TRUE(PlaySwap(driver));
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CMatch3* level = Match3Of(world);
                // Gains on their way are not saved: let them land first.
                for (int i = 0; i < 100 && !level->m_score.Gains().empty(); ++i)
                    level->CheckCompletion();
                score = level->m_score.Score();
            });
        kinds = Kinds(driver);
        EXPECT_GT(score, 0);
        EXPECT_TRUE(driver.SaveFrame(testing::TempDir() + "match3_saved.png"));
        ASSERT_NO_FATAL_FAILURE(run.QuitKeepingSaves(driver));
    }

    // Started again and continued: the board and the score are those of the saved game.
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(run.Continue(driver, MATCH3_LEVEL));
    driver.Do([&](CHiddenObjectsWorld* world) { EXPECT_EQ(Match3Of(world)->m_score.Score(), score); });
    EXPECT_EQ(Kinds(driver), kinds);
    EXPECT_TRUE(driver.SaveFrame(testing::TempDir() + "match3_continued.png"));

    ASSERT_TRUE(RunUntilIdle(driver, 300));
    // The reset button deals a new board.
    const std::vector<uint16_t> dealt = Kinds(driver);
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_RESET));
    ASSERT_TRUE(RunUntilIdle(driver, 300));
    EXPECT_NE(Kinds(driver), dealt);

    // The solve button shows once its charge has run out; it takes the most common kind off the board,
    // which scores, and charges again.
    EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SOLVE_CHARGING));
    EXPECT_FALSE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SOLVE));
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_fSolveCharge = 1.0f; });
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SOLVE));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const HiddenObjectsGameData* data = world->GameData();
            EXPECT_GT(data->m_fSolveCharge, data->m_fSolveChargeTicks - 2.0f);
            EXPECT_NE(Match3Of(world)->m_nPhase, MATCH3_PHASE_IDLE);
        });
    ASSERT_TRUE(RunUntilIdle(driver, 300));

    driver.Do([score](CHiddenObjectsWorld* world) { EXPECT_GT(Match3Of(world)->m_score.Score(), score); });
    // The goal's reward goes onto the hints that the new game started with.
    uint16_t hints = 0;
    driver.Do([&hints](CHiddenObjectsWorld* world) { hints = world->Hint()->m_nCount; });
    EXPECT_LT(hints, 9);
    // Played on until the goal ends the param; its arrow leads on to the next level.
    for (int swap = 0; swap < 200 && driver.Level() == MATCH3_LEVEL; ++swap)
    {
        bool reached = false;
        driver.Do([&](CHiddenObjectsWorld* world) { reached = Match3Of(world)->m_score.IsGoalReached(); });
        if (reached)
            break;
        ASSERT_TRUE(PlaySwap(driver)) << swap;
    }
    driver.Do(
        [hints](CHiddenObjectsWorld* world)
        {
            EXPECT_TRUE(Match3Of(world)->m_score.IsGoalReached());
            EXPECT_EQ(Match3Of(world)->m_score.Score(), Match3Of(world)->CurrentKindParam()->m_tail.m_nGoal);
            EXPECT_EQ(world->Hint()->m_nCount, hints + Match3Of(world)->CurrentKindParam()->m_tail.m_nHintReward);
            EXPECT_GT(Match3Of(world)->CurrentKindParam()->m_tail.m_nHintReward, 0u);
        });
    const std::string done = testing::TempDir() + "match3_done.png";
    EXPECT_TRUE(driver.SaveFrame(done));
    EXPECT_GT(std::filesystem::file_size(done), 0u);
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::LeaveByArrow(driver, MATCH3_LEVEL));
    EXPECT_EQ(driver.Level(), MATCH3_LEVEL + 1);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
