// A run of the sample's bonus match-three game whose column shift is dragged by a pointer that wavers: the
// line its first move chose keeps following the pointer, even through a move back to the start.
#include "game/minigames/match3.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int32_t MATCH3 = 10;

CMatch3* Match3Of(CHiddenObjectsWorld* world)
{
    return LevelOf<CMatch3>(world, MATCH3);
}

TEST(Match3WaveringRun, AColumnShiftKeepsItsLineThroughAPointerThatTurnsBackAndSlips)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, MATCH3));
    ASSERT_TRUE(CMiniGameRun::RunUntilMatch3Rests(driver, MATCH3));

    // A column whose shift up by one cell makes a run, pressed at its bottom cell.
    int32_t column = -1;
    std::vector<uint16_t> expected;
    float from[3] = {}, height = 0.0f, width = 0.0f;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CMatch3* level = Match3Of(world);
            const int32_t w = static_cast<int32_t>(level->m_board.Width());
            for (int32_t c = 0; c < w && column < 0; ++c)
                if (level->m_board.ShiftFormsRun(c, -1, 1, MATCH3_RUN))
                    column = c;
            if (column < 0)
                return;
            CMatch3Board board = level->m_board;
            board.RotateLine(column, -1, 1);
            for (uint32_t i = 0; i < board.CellCount(); ++i)
                expected.push_back(board.Cell(i).m_nKind);
            level->CellCentre(column, static_cast<int32_t>(level->m_board.Height()) - 1, from);
            width = level->m_geometry.m_fCellWidth;
            height = level->m_geometry.m_fCellHeight;
        });
    ASSERT_GE(column, 0);

    // Up a little and on, back to the start, a slip sideways, then a whole cell up.
    driver.Press(from[0], from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    const float moves[][2] = {{0.0f, -0.3f}, {0.0f, -0.6f}, {0.0f, 0.0f}, {0.2f, 0.0f}, {0.2f, -1.0f}};
    for (const auto& move : moves)
    {
        driver.Move(from[0] + move[0] * width, from[1] + move[1] * height, true);
        ASSERT_TRUE(driver.RunFrames(1));
    }
    driver.Release(from[0] + 0.2f * width, from[1] - height);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(Match3Of(world)->m_nPhase, MATCH3_PHASE_REMOVE);
            // Matched pieces keep their kinds until the fall.
            EXPECT_EQ(Match3Kinds(world, MATCH3), expected);
        });
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("bonus") + "match3_wavering_shift.png"));
    ASSERT_TRUE(CMiniGameRun::RunUntilMatch3Rests(driver, MATCH3));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
