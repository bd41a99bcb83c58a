// The sliding puzzle's charged buttons in the sample game: the solve button lays the pieces out near the
// end, which the player finishes by drags (a drag while the square slides out moves nothing), and the
// skip button ends the puzzle unsolved.
#include "game/minigames/minigame_buttons.h"
#include "game/minigames/sliding.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int32_t kSlidingLevel = 4;

CSliding* Sliding(CHiddenObjectsWorld* world)
{
    return LevelOf<CSliding>(world, kSlidingLevel);
}

std::vector<SlidingMove> Solution(CGameDriver& driver)
{
    std::vector<SlidingMove> moves;
    driver.Do([&moves](CHiddenObjectsWorld* world) { moves = SolveSlidingLevel(world, kSlidingLevel); });
    return moves;
}

// The move's piece pressed on its anchor cell and let go that many cells away.
void Drag(CGameDriver& driver, const SlidingMove& move)
{
    float from[3] = {}, cell[2] = {};
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world)
              { found = SlidingPieceAt(world, kSlidingLevel, move.piece, from, cell); });
    ASSERT_TRUE(found) << "piece " << move.piece;
    driver.Press(from[0], from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Release(from[0] + static_cast<float>(move.columns) * cell[0],
                   from[1] + static_cast<float>(move.rows) * cell[1]);
    ASSERT_TRUE(driver.RunFrames(1));
}

std::vector<uint16_t> Pieces(CGameDriver& driver)
{
    std::vector<uint16_t> pieces;
    driver.Do([&pieces](CHiddenObjectsWorld* world) { pieces = SlidingPieces(world, kSlidingLevel); });
    return pieces;
}

// The charge of the solve (else skip) button run out, and the button it then shows clicked.
void ClickCharged(CGameDriver& driver, bool solve)
{
    EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, solve ? MINIGAME_BUTTON_SOLVE_CHARGING
                                                              : MINIGAME_BUTTON_SKIP_CHARGING));
    driver.Do([solve](CHiddenObjectsWorld* world)
              { (solve ? world->GameData()->m_fSolveCharge : world->GameData()->m_fSkipCharge) = 1.0f; });
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_NO_FATAL_FAILURE(
        CMiniGameRun::ClickGameButton(driver, solve ? MINIGAME_BUTTON_SOLVE : MINIGAME_BUTTON_SKIP));
}

// Frames until the game leaves the puzzle, the messages on the way read.
bool RunUntilLeft(CGameDriver& driver)
{
    for (int i = 0; i < 400 && driver.Level() == kSlidingLevel; ++i)
    {
        driver.ReadOn();
        if (!driver.RunFrames(1))
            return false;
    }
    return driver.Level() == kSlidingLevel + 1;
}

TEST(SlidingButtonsRun, TheSolveButtonLaysThePiecesNearTheEndAndTheDragsFinishIt)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kSlidingLevel));
    const size_t fromStart = Solution(driver).size();
    ASSERT_GE(fromStart, 30u);
    ASSERT_NO_FATAL_FAILURE(ClickCharged(driver, true));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(Sliding(world)->m_bSecondLayout, 1);
            // Used up for the rest of the puzzle: it neither shows nor charges again.
            EXPECT_EQ(world->GameData()->m_fSolveCharge, 0.0f);
        });
    EXPECT_FALSE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SOLVE));
    EXPECT_FALSE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SOLVE_CHARGING));
    const std::vector<SlidingMove> rest = Solution(driver);
    EXPECT_EQ(rest.size(), 9u);
    ASSERT_TRUE(driver.RunFrames(5));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("sliding") + "sliding_solve_button.png"));

    for (const SlidingMove& move : rest)
        ASSERT_NO_FATAL_FAILURE(Drag(driver, move));
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(Sliding(world)->m_bExitRunning, 1); });
    // While the square slides out, the first piece moved is dragged back: nothing moves.
    const std::vector<SlidingMove> again = {{rest.front().piece, -rest.front().columns, -rest.front().rows}};
    const std::vector<uint16_t> before = Pieces(driver);
    ASSERT_NO_FATAL_FAILURE(Drag(driver, again.front()));
    EXPECT_EQ(Pieces(driver), before);
    EXPECT_TRUE(RunUntilLeft(driver));
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(SlidingButtonsRun, TheSkipButtonEndsThePuzzleUnsolved)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kSlidingLevel));
    ASSERT_NO_FATAL_FAILURE(ClickCharged(driver, false));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(Sliding(world)->m_bSolved, 1);
            EXPECT_FALSE(Sliding(world)->IsSolved());
        });
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("sliding") + "sliding_skip_button.png"));
    EXPECT_TRUE(RunUntilLeft(driver));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
