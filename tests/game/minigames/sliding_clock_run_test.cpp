// The clock of the sample's sliding puzzle as the player sees it: every piece outlined, the dial on the
// big square with both hands at midnight as the story says, and behind the last words the board as the
// player left it, the square gone out of the case.
#include "game/minigames/minigame_buttons.h"
#include "game/minigames/sliding.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kSlidingLevel = 4;

CSliding* Sliding(CHiddenObjectsWorld* world)
{
    return LevelOf<CSliding>(world, kSlidingLevel);
}

int Brightness(const CGameDriver::Frame& frame, float x, float y)
{
    const auto pixel = frame.At(static_cast<int>(x), static_cast<int>(y));
    return pixel ? (*pixel)[0] + (*pixel)[1] + (*pixel)[2] : -1;
}

// The screen centre of the cell and the cell's size.
void CellCentre(CGameDriver& driver, int32_t column, int32_t row, float* centre, float* cell)
{
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CSliding* level = Sliding(world);
            level->m_geometry.CellCentre(world->GameData(), column, row, centre);
            cell[0] = level->m_geometry.m_fCellWidth;
            cell[1] = level->m_geometry.m_fCellHeight;
        });
}

void Drag(CGameDriver& driver, const SlidingMove& move)
{
    float from[3] = {}, cell[2] = {};
    driver.Do([&](CHiddenObjectsWorld* world)
              { SlidingPieceAt(world, kSlidingLevel, move.piece, from, cell); });
    driver.Press(from[0], from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Release(from[0] + static_cast<float>(move.columns) * cell[0],
                   from[1] + static_cast<float>(move.rows) * cell[1]);
    ASSERT_TRUE(driver.RunFrames(1));
}

TEST(SlidingClockRun, ThePiecesAreOutlinedAndTheDialShowsMidnight)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kSlidingLevel));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("sliding") + "sliding_clock_dealt.png"));
    const CGameDriver::Frame frame = driver.ReadFrame();

    // Between two pieces side by side, and between two pieces one above the other: a dark groove, darker
    // than the wood of either piece a little way in.
    float left[3] = {}, cell[2] = {}, top[3] = {};
    CellCentre(driver, 0, 4, left, cell);
    CellCentre(driver, 0, 2, top, cell);
    const float edgeX = left[0] + cell[0] / 2.0f;
    const int groove = Brightness(frame, edgeX, left[1]);
    EXPECT_LT(groove * 2, Brightness(frame, edgeX - cell[0] / 4.0f, left[1]));
    EXPECT_LT(groove * 2, Brightness(frame, edgeX + cell[0] / 4.0f, left[1]));
    const float edgeY = top[1] - cell[1] / 2.0f;
    const int across = Brightness(frame, top[0], edgeY);
    EXPECT_LT(across * 2, Brightness(frame, top[0], edgeY - cell[1] / 4.0f));
    EXPECT_LT(across * 2, Brightness(frame, top[0], edgeY + cell[1] / 4.0f));

    // The dial in the middle of the square, which lies on the two middle cells of the two top rows as
    // dealt: both hands straight up, the ivory bare where hands at ten
    // past ten would lie.
    float a[3] = {}, b[3] = {};
    CellCentre(driver, 1, 0, a, cell);
    CellCentre(driver, 2, 1, b, cell);
    const float cx = (a[0] + b[0]) / 2.0f, cy = (a[1] + b[1]) / 2.0f;
    const float reach = cell[0] * 0.4f;
    const int ivory = Brightness(frame, cx, cy + reach);
    EXPECT_GT(ivory, 600);
    EXPECT_LT(Brightness(frame, cx, cy - reach) * 3, ivory);
    const float sin60 = std::sqrt(3.0f) / 2.0f;
    EXPECT_GT(Brightness(frame, cx + reach * sin60, cy - reach / 2.0f), 600) << "a hand at two o'clock";
    EXPECT_GT(Brightness(frame, cx - reach * sin60 * 0.6f, cy - reach * 0.6f / 2.0f), 600)
        << "a hand at ten o'clock";
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(SlidingClockRun, BehindTheLastWordsTheBoardLiesAsLeftWithoutTheDial)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kSlidingLevel));
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_fSolveCharge = 1.0f; });
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SOLVE));
    std::vector<SlidingMove> moves;
    driver.Do([&moves](CHiddenObjectsWorld* world) { moves = SolveSlidingLevel(world, kSlidingLevel); });
    ASSERT_FALSE(moves.empty());
    for (const SlidingMove& move : moves)
        ASSERT_NO_FATAL_FAILURE(Drag(driver, move));
    std::vector<uint16_t> left;
    driver.Do([&left](CHiddenObjectsWorld* world) { left = SlidingPieces(world, kSlidingLevel); });

    // The square slides out; the last words come up over the level.
    bool said = false;
    for (int i = 0; i < 200 && !said; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        said = driver.State() == GAME_STATE_LEVEL_MESSAGE;
    }
    ASSERT_TRUE(said);
    ASSERT_TRUE(driver.RunFrames(150));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("sliding") + "sliding_clock_last_words.png"));
    driver.Do([&left](CHiddenObjectsWorld* world) { EXPECT_EQ(SlidingPieces(world, kSlidingLevel), left); });

    // The blocks left on the board, right of the words' bubble, are plain walnut: no part of the dial's
    // ivory lies scattered on them.
    const CGameDriver::Frame frame = driver.ReadFrame();
    std::vector<SlidingTile> tiles;
    uint32_t columns = 0;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            tiles = Sliding(world)->m_board.Tiles();
            columns = Sliding(world)->m_board.Columns();
        });
    ASSERT_GT(columns, 1u);
    int blocks = 0;
    for (uint32_t i = 0; i < tiles.size(); ++i)
    {
        if (i % columns == 0 || tiles[i].m_nSprite == SLIDING_FREE || (tiles[i].m_nFlags & SLIDING_GOAL) != 0)
            continue;
        float centre[3] = {}, cell[2] = {};
        CellCentre(driver, static_cast<int32_t>(i % columns), static_cast<int32_t>(i / columns), centre,
                   cell);
        int red = 0, blue = 0;
        for (int d = -2; d <= 2; ++d)
            for (int e = -2; e <= 2; ++e)
                if (const auto pixel = frame.At(static_cast<int>(centre[0] + cell[0] * 0.08f * d),
                                                static_cast<int>(centre[1] + cell[1] * 0.08f * e)))
                {
                    red += (*pixel)[0];
                    blue += (*pixel)[2];
                }
        EXPECT_GT(red, 2 * blue) << "cell " << i;
        ++blocks;
    }
    EXPECT_GT(blocks, 3);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
