// The clock face's square leaving the board in the sample game: it slides out by the layout's exit, down
// below the board, and a click on the reset button while it slides changes nothing.
#include "game/minigames/minigame_buttons.h"
#include "game/minigames/sliding.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace
{
constexpr int32_t kSlidingLevel = 4;

CSliding* Sliding(CHiddenObjectsWorld* world)
{
    return LevelOf<CSliding>(world, kSlidingLevel);
}

// The solve button charged and clicked, then every drag of the solution from the layout it gives but the
// last, which is returned.
SlidingMove PlayToTheLastMove(CGameDriver& driver)
{
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_fSolveCharge = 1.0f; });
    EXPECT_TRUE(driver.RunFrames(2));
    CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SOLVE);
    std::vector<SlidingMove> moves;
    driver.Do([&moves](CHiddenObjectsWorld* world) { moves = SolveSlidingLevel(world, kSlidingLevel); });
    EXPECT_FALSE(moves.empty());
    if (moves.empty())
        return {};
    for (size_t i = 0; i + 1 < moves.size(); ++i)
    {
        float from[3] = {}, cell[2] = {};
        driver.Do([&](CHiddenObjectsWorld* world)
                  { SlidingPieceAt(world, kSlidingLevel, moves[i].piece, from, cell); });
        driver.Press(from[0], from[1]);
        driver.RunFrames(1);
        driver.Release(from[0] + static_cast<float>(moves[i].columns) * cell[0],
                       from[1] + static_cast<float>(moves[i].rows) * cell[1]);
        driver.RunFrames(1);
    }
    return moves.back();
}

int ColourDistance(const std::optional<std::array<uint8_t, 3>>& a,
                   const std::optional<std::array<uint8_t, 3>>& b)
{
    if (!a || !b)
        return -1;
    int distance = 0;
    for (size_t c = 0; c < 3; ++c)
        distance += std::abs((*a)[c] - (*b)[c]);
    return distance;
}

TEST(SlidingExitRun, TheSquareSlidesOutDownAndAClickWhileItSlidesChangesNothing)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kSlidingLevel));
    const SlidingMove last = PlayToTheLastMove(driver);
    uint32_t exit = 0;
    driver.Do([&exit](CHiddenObjectsWorld* world) { exit = Sliding(world)->ActiveLayout()->m_nExit; });
    EXPECT_EQ(exit, static_cast<uint32_t>(SLIDING_EXIT_DOWN));

    // Just below the board under the square's left half, and the same distance above its top row.
    float below[3] = {}, above[3] = {}, cell[2] = {};
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CSliding* level = Sliding(world);
            level->m_geometry.CellCentre(world->GameData(), 1, 4, below);
            level->m_geometry.CellCentre(world->GameData(), 1, 3, above);
            cell[0] = level->m_geometry.m_fCellWidth;
            cell[1] = level->m_geometry.m_fCellHeight;
        });
    const int belowY = static_cast<int>(below[1] + cell[1] * 0.6f);
    const int aboveY = static_cast<int>(above[1] - cell[1] * 0.4f);
    const CGameDriver::Frame before = driver.ReadFrame();

    // The last drag brings the square onto its targets; it starts to slide out.
    float from[3] = {};
    driver.Do([&](CHiddenObjectsWorld* world)
              { SlidingPieceAt(world, kSlidingLevel, last.piece, from, cell); });
    driver.Press(from[0], from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Release(from[0] + static_cast<float>(last.columns) * cell[0],
                   from[1] + static_cast<float>(last.rows) * cell[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_TRUE(Sliding(world)->IsSolved());
            EXPECT_EQ(Sliding(world)->m_bExitRunning, 1);
        });
    const CGameDriver::Frame solved = driver.ReadFrame();

    // The reset button clicked while it slides: the board stays solved and the square goes on.
    std::vector<uint16_t> pieces;
    driver.Do([&pieces](CHiddenObjectsWorld* world) { pieces = SlidingPieces(world, kSlidingLevel); });
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_RESET));
    driver.Do(
        [&pieces](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(SlidingPieces(world, kSlidingLevel), pieces);
            EXPECT_EQ(Sliding(world)->m_bExitRunning, 1);
            EXPECT_EQ(Sliding(world)->m_bSolved, 0);
        });

    // A few frames on, the square's picture has moved down: it covers the ground below the board and
    // leaves the background showing above where its top row was.
    ASSERT_TRUE(driver.RunFrames(6));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("sliding") + "sliding_square_leaving.png"));
    const CGameDriver::Frame leaving = driver.ReadFrame();
    const int x = static_cast<int>(below[0]);
    EXPECT_LT(ColourDistance(before.At(x, belowY), solved.At(x, belowY)), 30);
    EXPECT_GT(ColourDistance(solved.At(x, belowY), leaving.At(x, belowY)), 30);
    EXPECT_GT(ColourDistance(solved.At(x, aboveY), leaving.At(x, aboveY)), 30);

    // Once it is out, the puzzle is over and the adventure goes on to the attic, with no done screen.
    bool done = false;
    for (int i = 0; i < 60 && !done; ++i)
    {
        driver.Do([&done](CHiddenObjectsWorld* world) { done = Sliding(world)->m_bSolved != 0; });
        ASSERT_TRUE(driver.RunFrames(1));
    }
    EXPECT_TRUE(done);
    for (int i = 0; i < 400 && driver.Level() == kSlidingLevel; ++i)
    {
        EXPECT_NE(driver.State(), GAME_STATE_MINIGAME_DONE);
        driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
    }
    EXPECT_EQ(driver.Level(), kSlidingLevel + 1);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
