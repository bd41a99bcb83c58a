// Scripted runs of the shoot level and the jigsaw in the sample game: each level is started through the
// world's flow, played by clicks on what it shows and on its game buttons, quit in the middle, continued
// after a new start and played to its end, the shoot level handing over to the jigsaw and the jigsaw ending
// the adventure. The pictures of the tutorial pages that the levels draw themselves are saved on the way.
#include "game/minigames/jigsaw_level.h"
#include "game/minigames/minigame_buttons.h"
#include "game/minigames/shoot_level.h"
#include "game/widgets/dialog_code.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/jigsaw_player.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kShootLevel = 5;
constexpr int32_t kJigsawLevel = 6;

CShoot* Shoot(CHiddenObjectsWorld* world)
{
    return LevelOf<CShoot>(world, kShootLevel);
}

CJigsaw* Jigsaw(CHiddenObjectsWorld* world)
{
    return LevelOf<CJigsaw>(world, kJigsawLevel);
}

class ShootJigsawScriptedRun : public testing::Test
{
protected:
    // The program quit, which saves the game, then started again and the game continued at the level.
    void Restart(int32_t level)
    {
        ASSERT_NO_FATAL_FAILURE(m_run.QuitKeepingSaves(*m_driver));
        // The old driver gives the working folder back before the new one takes it.
        m_driver.reset();
        m_driver = std::make_unique<CGameDriver>();
        ASSERT_NO_FATAL_FAILURE(m_run.Continue(*m_driver, level));
    }

    std::vector<uint16_t> Board()
    {
        std::vector<uint16_t> board;
        m_driver->Do(
            [&board](CHiddenObjectsWorld* world)
            {
                for (const JigsawCell& cell : Jigsaw(world)->m_Board.m_aCells)
                    board.push_back(cell.m_nPiece);
            });
        return board;
    }

    // The charge of the solve (else skip) button run out, and the button it then shows clicked.
    void ClickCharged(bool solve)
    {
        m_driver->Do(
            [solve](CHiddenObjectsWorld* world)
            { (solve ? world->GameData()->m_fSolveCharge : world->GameData()->m_fSkipCharge) = 1.0f; });
        ASSERT_TRUE(m_driver->RunFrames(2));
        ASSERT_NO_FATAL_FAILURE(
            CMiniGameRun::ClickGameButton(*m_driver, solve ? MINIGAME_BUTTON_SOLVE : MINIGAME_BUTTON_SKIP));
    }

    // Plays the jigsaw by clicks until it is solved: each piece swapped home, then turned upright. With
    // unsolved, at most the clicks and never the last one.
    void PlayJigsaw(size_t clicks, std::vector<uint16_t>* board, bool unsolved = false)
    {
        std::vector<JigsawClick> plan;
        m_driver->Do([&plan](CHiddenObjectsWorld* world)
                     { plan = SolveSwapsAndTurns(Jigsaw(world)->m_Board); });
        ASSERT_FALSE(plan.empty());
        if (unsolved)
            clicks = std::min(clicks, plan.size() - 1);
        ASSERT_TRUE(PlayJigsawClicks(*m_driver, kJigsawLevel, plan, clicks));
        *board = Board();
    }

    // The current level's tutorial opened again and stepped to the page, its picture saved, then read to
    // its end.
    void SaveTutorialPage(uint32_t page, const std::string& name)
    {
        m_driver->Do(
            [page](CHiddenObjectsWorld* world)
            {
                CLevel* level = dynamic_cast<CLevel*>(world->CurrentLevel());
                ASSERT_NE(level, nullptr);
                world->ShowTutorial(level->GetTutorialIndex());
                while (world->GameData()->m_nTutorialPage < page && level->NextTutorialPage() == RESULT_OK)
                    continue;
                EXPECT_EQ(world->GameData()->m_nTutorialPage, page);
            });
        ASSERT_TRUE(m_driver->RunUntil(GAME_STATE_TUTORIAL, 10));
        ASSERT_TRUE(m_driver->RunFrames(10));
        EXPECT_TRUE(m_driver->SaveFrame(TestOutputFolder() + name));
        ASSERT_TRUE(m_driver->RunToPlaying(100));
        ASSERT_TRUE(m_driver->RunUntilFaded(100));
    }

    CMiniGameRun m_run;
    std::unique_ptr<CGameDriver> m_driver = std::make_unique<CGameDriver>();
};

TEST_F(ShootJigsawScriptedRun, ShootToTheGoalThenTheJigsawToTheEndAcrossRestarts)
{
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(*m_driver, kShootLevel));
    m_driver->Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(Shoot(world)->m_Gallery.m_nScore, 0);
            EXPECT_EQ(Shoot(world)->m_nState, LEVEL_STATE_NOT_STARTED);
        });
    // The rules page, and the page of the moths, whose two parts become the hit and the escape line.
    ASSERT_NO_FATAL_FAILURE(SaveTutorialPage(24, "shoot_tutorial_rules.png"));
    ASSERT_NO_FATAL_FAILURE(SaveTutorialPage(30, "shoot_tutorial_kind.png"));

    // Shoot every target that shows; at 5 the program is quit and the game continued after a new start.
    // In the second param, whose targets stand in the grid's slots, the skip button ends the level.
    int32_t score = 0;
    int32_t savedScore = -1;
    bool gridFrame = false;
    for (int frame = 0; frame < 2500 && m_driver->Level() == kShootLevel; ++frame)
    {
        ScreenPoint target;
        bool shown = false;
        uint32_t param = 0;
        m_driver->Do(
            [&](CHiddenObjectsWorld* world)
            {
                param = Shoot(world)->m_nCurrentParam;
                score = Shoot(world)->m_Gallery.m_nScore;
                shown =
                    world->m_nGameState == GAME_STATE_PLAYING && ShownTarget(world, Shoot(world), &target);
            });
        if (savedScore < 0 && score >= 5)
        {
            savedScore = score;
            ASSERT_TRUE(m_driver->SaveFrame(TestOutputFolder() + "shoot_saved.png"));
            ASSERT_NO_FATAL_FAILURE(Restart(kShootLevel));
            m_driver->Do([&](CHiddenObjectsWorld* world)
                         { EXPECT_EQ(Shoot(world)->m_Gallery.m_nScore, savedScore); });
            // The solve button charges again once used.
            ASSERT_NO_FATAL_FAILURE(ClickCharged(true));
            ASSERT_TRUE(m_driver->RunFrames(1));
            EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(*m_driver, MINIGAME_BUTTON_SOLVE_CHARGING));
            EXPECT_FALSE(CMiniGameRun::IsGameButtonShown(*m_driver, MINIGAME_BUTTON_SOLVE));
            continue;
        }
        if (param == 1 && gridFrame)
        {
            m_driver->Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(Shoot(world)->m_Gallery.m_nScore, 0); });
            ASSERT_NO_FATAL_FAILURE(ClickCharged(false));
            break;
        }
        if (shown)
        {
            if (param == 1 && !gridFrame)
            {
                gridFrame = m_driver->SaveFrame(TestOutputFolder() + "shoot_grid.png");
                // The developer's view of the targets for one frame.
                m_driver->Do(
                    [](CHiddenObjectsWorld* world)
                    {
                        world->GameData()->m_bDeveloper = 1;
                        world->GameData()->m_abDeveloperKeys[1] = 1;
                    });
                ASSERT_TRUE(m_driver->RunFrames(1));
                EXPECT_TRUE(m_driver->SaveFrame(TestOutputFolder() + "shoot_developer.png"));
                m_driver->Do(
                    [](CHiddenObjectsWorld* world)
                    {
                        world->GameData()->m_bDeveloper = 0;
                        world->GameData()->m_abDeveloperKeys[1] = 0;
                    });
                continue;
            }
            m_driver->Click(target.x, target.y);
        }
        else
            m_driver->ReadOn(); // a new param shows its tutorial again
        ASSERT_TRUE(m_driver->RunFrames(1));
    }
    EXPECT_GE(savedScore, 5);
    EXPECT_TRUE(gridFrame);

    // The skipped param hands over to the jigsaw.
    ASSERT_TRUE(m_driver->RunToPlaying(200));
    ASSERT_EQ(m_driver->Level(), kJigsawLevel);
    ASSERT_TRUE(m_driver->RunUntilFaded(100));
    m_driver->Do([](CHiddenObjectsWorld* world) { EXPECT_FALSE(Jigsaw(world)->IsSolved()); });
    ASSERT_NO_FATAL_FAILURE(SaveTutorialPage(14, "jigsaw_tutorial_rules.png"));

    // The solve button shows the finished picture on the done screen; its next button leads back to the
    // board as it was.
    const std::vector<uint16_t> dealt = Board();
    ASSERT_NO_FATAL_FAILURE(ClickCharged(true));
    ASSERT_TRUE(m_driver->RunUntil(GAME_STATE_MINIGAME_DONE, 5));
    ASSERT_TRUE(m_driver->RunUntilFaded(100));
    ASSERT_TRUE(m_driver->SaveFrame(TestOutputFolder() + "jigsaw_solution.png"));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(*m_driver, DIALOG_CODE_NEXT_EX));
    ASSERT_TRUE(m_driver->RunToPlaying(100));
    EXPECT_EQ(Board(), dealt);
    m_driver->Do([](CHiddenObjectsWorld* world) { EXPECT_FALSE(Jigsaw(world)->IsSolved()); });

    // One swap (two clicks), then the program quit and the game continued: the board is
    // the saved one.
    std::vector<uint16_t> saved;
    PlayJigsaw(2, &saved, true);
    EXPECT_NE(saved, dealt);
    ASSERT_NO_FATAL_FAILURE(Restart(kJigsawLevel));
    EXPECT_EQ(Board(), saved);
    ASSERT_TRUE(m_driver->SaveFrame(TestOutputFolder() + "jigsaw_restored.png"));

    std::vector<uint16_t> solved;
    PlayJigsaw(SIZE_MAX, &solved);
    ASSERT_TRUE(m_driver->RunUntil(GAME_STATE_MINIGAME_DONE, 20));
    m_driver->Do([](CHiddenObjectsWorld* world) { EXPECT_TRUE(Jigsaw(world)->IsSolved()); });
    ASSERT_TRUE(m_driver->RunUntilFaded(100));
    ASSERT_TRUE(m_driver->RunFrames(1));
    ASSERT_TRUE(m_driver->SaveFrame(TestOutputFolder() + "jigsaw_done.png"));
    // The done screen's next button leads back to the level, whose arrow leads on to the cellar as it says
    // its last words.
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(*m_driver, DIALOG_CODE_NEXT_EX));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::LeaveByArrow(*m_driver, kJigsawLevel));
    EXPECT_EQ(m_driver->Level(), kJigsawLevel + 1);
    EXPECT_EQ(m_driver->Quit(), 0);
}
} // namespace
