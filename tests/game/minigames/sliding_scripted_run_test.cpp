// A scripted run of the sample's sliding puzzle: started through the flow operations, played by drags on
// the pieces the script finds on the board and by its reset button, quit in the middle, continued after a
// new start and finished.
#include "game/minigames/minigame_buttons.h"
#include "game/minigames/sliding.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/game/minigames/sliding_solver.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int32_t SLIDING_LEVEL = 4;
// The sample's goal piece: the square that must reach the middle of the two bottom rows.
constexpr uint16_t GOAL_SQUARE = 0;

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
    SCOPED_TRACE("piece " + std::to_string(piece));
    float from[3] = {};
    float cell[2] = {};
    ASSERT_TRUE(PieceAt(driver, piece, from, cell));
    driver.Press(from[0], from[1]);
    driver.RunFrames(1);
    driver.Release(from[0] + columns * cell[0], from[1] + rows * cell[1]);
    driver.RunFrames(1);
}

void DragPiece(CGameDriver& driver, const SlidingMove& move)
{
    DragPiece(driver, move.piece, static_cast<float>(move.columns), static_cast<float>(move.rows));
}

// The fewest drags that solve the board as it lies.
std::vector<SlidingMove> Solution(CGameDriver& driver)
{
    std::vector<SlidingMove> moves;
    driver.Do([&moves](CHiddenObjectsWorld* world) { moves = SolveSlidingLevel(world, SLIDING_LEVEL); });
    return moves;
}

std::vector<uint16_t> Pieces(CGameDriver& driver)
{
    std::vector<uint16_t> pieces;
    driver.Do([&pieces](CHiddenObjectsWorld* world) { pieces = SlidingPieces(world, SLIDING_LEVEL); });
    return pieces;
}

// The colour of the frame's pixel at the screen point of a free cell's centre, as r, g and b.
std::array<int, 3> CellColour(CGameDriver& driver, uint32_t column, uint32_t row)
{
    float centre[3] = {};
    driver.Do([&](CHiddenObjectsWorld* world)
              { SlidingOf(world)->m_geometry.CellCentre(world->GameData(), column, row, centre); });
    const auto pixel = driver.ReadFrame().At(static_cast<int>(centre[0]), static_cast<int>(centre[1]));
    std::array<int, 3> rgb = {};
    if (pixel)
        for (size_t c = 0; c < 3; ++c)
            rgb[c] = (*pixel)[c];
    return rgb;
}

TEST(SlidingScriptedRun, TheTargetCellsAreMarkedOnTheBoard)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, SLIDING_LEVEL));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("sliding") + "sliding_marks.png"));
    // Its objective is its own (game string 101), not the scenes'.
    int32_t objective = -1;
    driver.Do([&objective](CHiddenObjectsWorld* world) { objective = world->m_nObjectiveMessage; });
    EXPECT_EQ(objective, 101);
    // The middle of the two bottom rows are the targets.
    std::vector<uint32_t> targets;
    driver.Do(
        [&targets](CHiddenObjectsWorld* world)
        {
            CSliding* level = SlidingOf(world);
            const std::vector<SlidingTile>& tiles = level->ActiveLayout()->m_tiles;
            for (uint32_t i = 0; i < tiles.size(); ++i)
                if ((tiles[i].m_nFlags & SLIDING_TARGET) != 0)
                    targets.push_back(i);
        });
    ASSERT_EQ(targets, (std::vector<uint32_t>{13, 14, 17, 18}));
    // The two free cells lie one over the other in the second column: the lower one is a target and shows
    // its mark, red and green well above those of the free cell above it.
    const std::array<int, 3> marked = CellColour(driver, 1, 3);
    const std::array<int, 3> plain = CellColour(driver, 1, 2);
    EXPECT_GT(marked[0] - plain[0], 25);
    EXPECT_GT(marked[1] - plain[1], 25);
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(SlidingScriptedRun, SolvedByDragsQuitContinuedAndFinished)
{
    CMiniGameRun run;
    std::vector<uint16_t> pieces;
    {
        CGameDriver driver;
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, SLIDING_LEVEL));
        const std::vector<uint16_t> first = Pieces(driver);

        // The square is boxed in: a drag down leaves it where it is.
        float before[3] = {}, after[3] = {};
        ASSERT_TRUE(PieceAt(driver, GOAL_SQUARE, before));
        DragPiece(driver, GOAL_SQUARE, 0.0f, 1.0f);
        ASSERT_TRUE(PieceAt(driver, GOAL_SQUARE, after));
        EXPECT_EQ(after[1], before[1]);

        // The first drag of a solution moves a piece; the reset button puts it back.
        const std::vector<SlidingMove> solution = Solution(driver);
        ASSERT_GE(solution.size(), 30u);
        DragPiece(driver, solution.front());
        EXPECT_NE(Pieces(driver), first);
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_RESET));
        EXPECT_EQ(Pieces(driver), first);

        // Moved again, then the program quit in the middle of the param: it saves the game.
        DragPiece(driver, solution.front());
        EXPECT_EQ(Solution(driver).size(), solution.size() - 1);
        pieces = Pieces(driver);
        EXPECT_TRUE(driver.SaveFrame(testing::TempDir() + "sliding_saved.png"));
        ASSERT_NO_FATAL_FAILURE(run.QuitKeepingSaves(driver));
    }

    // Started again and continued: the pieces lie where the saved game left them.
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(run.Continue(driver, SLIDING_LEVEL));
    EXPECT_EQ(Pieces(driver), pieces);
    EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_RESET));

    // Now the square is brought onto the targets; its cells slide out and the param ends.
    const std::vector<SlidingMove> rest = Solution(driver);
    ASSERT_FALSE(rest.empty());
    for (const SlidingMove& move : rest)
        ASSERT_NO_FATAL_FAILURE(DragPiece(driver, move));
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
    // The square out, the puzzle moves on to the next level of the adventure without a done screen.
    bool doneScreen = false;
    for (int i = 0; i < 300 && driver.Level() == SLIDING_LEVEL; ++i)
    {
        doneScreen = doneScreen || driver.State() == GAME_STATE_MINIGAME_DONE;
        driver.ReadOn();
        driver.RunFrames(1);
    }
    EXPECT_FALSE(doneScreen);
    EXPECT_EQ(driver.Level(), SLIDING_LEVEL + 1);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
