// A scripted run of the sample's sliding puzzle: started through the flow operations, played by drags on
// the pieces the script finds on the board and by its reset button, quit in the middle, continued after a
// new start and finished.
#include "game/hidden_objects_world.h"
#include "game/minigames/minigame_buttons.h"
#include "game/minigames/sliding.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int32_t SLIDING_LEVEL = 4;
// The sample's pieces: the goal pair across and the upright pair in its way.
constexpr uint16_t GOAL_PAIR = 0;
constexpr uint16_t UPRIGHT_PAIR = 2;

CSliding* SlidingOf(CHiddenObjectsWorld* world)
{
    return LevelOf<CSliding>(world, SLIDING_LEVEL);
}

// The screen centre of the piece's anchor cell, read from the board, and the cell size.
bool PieceAt(CGameDriver& driver, uint16_t piece, float* centre, float* cell = nullptr)
{
    float size[2] = {};
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        { found = SlidingPieceAt(world, SLIDING_LEVEL, piece, centre, cell != nullptr ? cell : size); });
    return found;
}

// A drag of the piece by whole cells: pressed on its anchor, let go that many cells away.
void DragPiece(CGameDriver& driver, uint16_t piece, float columns, float rows)
{
    float from[3] = {};
    float cell[2] = {};
    ASSERT_TRUE(PieceAt(driver, piece, from, cell));
    driver.Press(from[0], from[1]);
    driver.RunFrames(1);
    driver.Release(from[0] + columns * cell[0], from[1] + rows * cell[1]);
    driver.RunFrames(1);
}

std::vector<uint16_t> Pieces(CGameDriver& driver)
{
    std::vector<uint16_t> pieces;
    driver.Do(
        [&pieces](CHiddenObjectsWorld* world)
        {
            for (const SlidingTile& tile : SlidingOf(world)->m_board.Tiles())
                pieces.push_back(tile.m_nSprite == SLIDING_FREE ? SLIDING_FREE : tile.m_nPiece);
        });
    return pieces;
}

TEST(SlidingScriptedRun, SolvedByDragsQuitContinuedAndFinished)
{
    CMiniGameRun run;
    std::vector<uint16_t> pieces;
    {
        CGameDriver driver;
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, SLIDING_LEVEL));
        const std::vector<uint16_t> first = Pieces(driver);

        // The goal pair cannot pass the upright pair: a drag right leaves it where it is.
        float before[3] = {}, after[3] = {};
        ASSERT_TRUE(PieceAt(driver, GOAL_PAIR, before));
        DragPiece(driver, GOAL_PAIR, 2.0f, 0.0f);
        ASSERT_TRUE(PieceAt(driver, GOAL_PAIR, after));
        EXPECT_EQ(after[0], before[0]);

        // The upright pair moved down by one cell opens the row; the reset button puts it back.
        DragPiece(driver, UPRIGHT_PAIR, 0.0f, 1.0f);
        EXPECT_NE(Pieces(driver), first);
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_RESET));
        EXPECT_EQ(Pieces(driver), first);

        // Moved again, then the program quit in the middle of the param: it saves the game.
        DragPiece(driver, UPRIGHT_PAIR, 0.0f, 1.0f);
        driver.Do([](CHiddenObjectsWorld* world)
                  { EXPECT_EQ(SlidingOf(world)->m_board.Tile(2, 3).m_nPiece, UPRIGHT_PAIR); });
        pieces = Pieces(driver);
        EXPECT_TRUE(driver.SaveFrame(testing::TempDir() + "sliding_saved.png"));
        ASSERT_NO_FATAL_FAILURE(run.QuitKeepingSaves(driver));
    }

    // Started again and continued: the pieces lie where the saved game left them.
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(run.Continue(driver, SLIDING_LEVEL));
    EXPECT_EQ(Pieces(driver), pieces);
    EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_RESET));

    // Now the goal pair reaches the targets; its pieces slide out and the param ends.
    DragPiece(driver, GOAL_PAIR, 2.0f, 0.0f);
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(SlidingOf(world)->m_bExitRunning, 1); });
    driver.RunFrames(10);
    const std::string leaving = testing::TempDir() + "sliding_exit.png";
    EXPECT_TRUE(driver.SaveFrame(leaving));
    EXPECT_GT(std::filesystem::file_size(leaving), 0u);
    bool solved = false;
    for (int i = 0; i < 30 && !solved; ++i)
    {
        driver.Do([&](CHiddenObjectsWorld* world) { solved = SlidingOf(world)->m_bSolved != 0; });
        driver.RunFrames(1);
    }
    EXPECT_TRUE(solved);
    // The param moves on to the next level of the adventure, or the game ends without one.
    for (int i = 0; i < 300 && driver.Level() == SLIDING_LEVEL && driver.State() == GAME_STATE_PLAYING; ++i)
        driver.RunFrames(1);
    EXPECT_TRUE(driver.Level() != SLIDING_LEVEL || driver.State() != GAME_STATE_PLAYING);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
