// What a player does on the sample's match-three boards beyond good swaps: a selection taken back or
// moved to a far piece, a row dragged along, a drag while the board is busy, and the skip button.
#include "game/minigames/match3.h"
#include "game/minigames/minigame_buttons.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "platform/win32/windows.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t kMatch3Level = 3;
constexpr int32_t kBonusMatch3 = 10;

std::string Output(const std::string& name)
{
    return TestOutputFolder("match3") + name;
}

// The screen centre of the board's cell.
void Centre(CGameDriver& driver, int32_t level, int32_t column, int32_t row, float* at)
{
    driver.Do([&](CHiddenObjectsWorld* world)
              { LevelOf<CMatch3>(world, level)->CellCentre(column, row, at); });
}

uint16_t Selected(CGameDriver& driver)
{
    uint16_t cell = 0;
    driver.Do([&cell](CHiddenObjectsWorld* world)
              { cell = LevelOf<CMatch3>(world, kMatch3Level)->m_nSelectedCell; });
    return cell;
}

std::vector<uint16_t> Kinds(CGameDriver& driver, int32_t level)
{
    std::vector<uint16_t> kinds;
    driver.Do([&](CHiddenObjectsWorld* world) { kinds = Match3Kinds(world, level); });
    return kinds;
}

Match3Phase Phase(CGameDriver& driver, int32_t level)
{
    Match3Phase phase = MATCH3_PHASE_IDLE;
    driver.Do([&](CHiddenObjectsWorld* world)
              { phase = static_cast<Match3Phase>(LevelOf<CMatch3>(world, level)->m_nPhase); });
    return phase;
}

// A press at the point and a release a distance away, a frame after each.
void Drag(CGameDriver& driver, const float* from, float dx, float dy)
{
    driver.Press(from[0], from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Release(from[0] + dx, from[1] + dy);
    ASSERT_TRUE(driver.RunFrames(1));
}

TEST(Match3PlayerRun, SelectionsTakenBackOrMovedAndADragOnTheBusyBoardThenTheSkipButton)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kMatch3Level, 20261219));
    ASSERT_TRUE(CMiniGameRun::RunUntilMatch3Rests(driver, kMatch3Level));
    const std::vector<uint16_t> dealt = Kinds(driver, kMatch3Level);
    float corner[3] = {}, far[3] = {};
    Centre(driver, kMatch3Level, 0, 0, corner);
    Centre(driver, kMatch3Level, 5, 6, far);

    // A second click on the chosen piece takes the choice back; a click on a piece that is no neighbour
    // chooses that one instead. Neither moves a piece.
    driver.Click(corner[0], corner[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(Selected(driver), 0u);
    driver.Click(corner[0], corner[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(Selected(driver), MATCH3_NO_CELL);
    driver.Click(corner[0], corner[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Click(far[0], far[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(Selected(driver), 6u * 8u + 5u);
    EXPECT_TRUE(driver.SaveFrame(Output("match3_far_selection.png")));
    EXPECT_EQ(Kinds(driver, kMatch3Level), dealt);
    driver.Click(far[0], far[1]);
    ASSERT_TRUE(driver.RunFrames(1));

    // With the shift tool, the top row dragged two cells left: it moves and the board resolves the move
    // (or slides it back); a second drag while it does leaves the board alone.
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SHIFT_OFFERED));
    float right[3] = {};
    Centre(driver, kMatch3Level, 7, 0, right);
    float cell = 0.0f;
    driver.Do([&cell](CHiddenObjectsWorld* world)
              { cell = LevelOf<CMatch3>(world, kMatch3Level)->m_geometry.m_fCellWidth; });
    bool runs = false;
    std::vector<uint16_t> shifted = dealt;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CMatch3Board board = LevelOf<CMatch3>(world, kMatch3Level)->m_board;
            runs = board.ShiftFormsRun(-1, 0, 2, MATCH3_RUN);
            board.RotateLine(-1, 0, 2);
            for (uint32_t i = 0; i < board.CellCount() && runs; ++i)
                shifted[i] = board.Cell(i).m_nKind;
        });
    ASSERT_NO_FATAL_FAILURE(Drag(driver, right, -2.0f * cell, 0.0f));
    EXPECT_EQ(Phase(driver, kMatch3Level), runs ? MATCH3_PHASE_REMOVE : MATCH3_PHASE_SLIDE_BACK);
    EXPECT_EQ(Kinds(driver, kMatch3Level), shifted);
    ASSERT_NO_FATAL_FAILURE(Drag(driver, corner, 0.0f, 2.0f * cell));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const CMatch3* level = LevelOf<CMatch3>(world, kMatch3Level);
            EXPECT_NE(level->m_nPhase, MATCH3_PHASE_IDLE);
            EXPECT_EQ(level->m_nDraggedColumn, -1);
            EXPECT_EQ(level->m_nDraggedRow, -1);
        });
    ASSERT_TRUE(CMiniGameRun::RunUntilMatch3Rests(driver, kMatch3Level));

    // The skip button, once charged, ends the param as if its goal were reached.
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_fSkipCharge = 1.0f; });
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SKIP));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            CMatch3* level = LevelOf<CMatch3>(world, kMatch3Level);
            EXPECT_TRUE(level->m_score.IsGoalReached());
            EXPECT_LT(level->m_score.Score(), level->CurrentKindParam()->m_tail.m_nGoal);
        });
    EXPECT_TRUE(driver.SaveFrame(Output("match3_skipped.png")));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::LeaveByArrow(driver, kMatch3Level));
    EXPECT_EQ(driver.Level(), kMatch3Level + 1);
    EXPECT_EQ(driver.Quit(), 0);
}

// The bonus board shifts by one cell at a time: a row dragged two cells to either side moves by one.
TEST(Match3PlayerRun, TheBonusBoardsRowsShiftByOneCellEitherWay)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, kBonusMatch3));
    for (const int32_t k : {1, -1})
    {
        SCOPED_TRACE(k);
        ASSERT_TRUE(CMiniGameRun::RunUntilMatch3Rests(driver, kBonusMatch3));
        int32_t row = -1;
        bool runs = false;
        std::vector<uint16_t> expected = Kinds(driver, kBonusMatch3);
        float from[3] = {}, size[2] = {};
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CMatch3* level = LevelOf<CMatch3>(world, kBonusMatch3);
                CMatch3Board board = level->m_board;
                for (int32_t r = 0; r < static_cast<int32_t>(board.Height()) && row < 0; ++r)
                    if (board.ShiftFormsRun(-1, r, k, MATCH3_RUN))
                        row = r;
                if (row < 0)
                    row = 0;
                runs = board.ShiftFormsRun(-1, row, k, MATCH3_RUN);
                board.RotateLine(-1, row, k);
                for (uint32_t i = 0; i < board.CellCount() && runs; ++i)
                    expected[i] = board.Cell(i).m_nKind;
                // Pressed at the end the row moves away from, so that the pointer stays on the board.
                level->CellCentre(k > 0 ? static_cast<int32_t>(board.Width()) - 1 : 0, row, from);
                size[0] = level->m_geometry.m_fCellWidth;
                size[1] = level->m_geometry.m_fCellHeight;
            });
        // Left for +1, right for -1; held half a cell along on the way, the row follows the pointer.
        const float dx = -2.0f * static_cast<float>(k) * size[0];
        driver.Press(from[0], from[1]);
        ASSERT_TRUE(driver.RunFrames(1));
        PostMessageW(driver.Window(), WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(static_cast<int>(from[0] + dx / 4.0f), static_cast<int>(from[1])));
        ASSERT_TRUE(driver.RunFrames(1));
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                const CMatch3* level = LevelOf<CMatch3>(world, kBonusMatch3);
                EXPECT_EQ(level->m_nDraggedRow, row);
                EXPECT_NEAR(level->m_vDragOffset[0], dx / 4.0f, 1.0f);
            });
        if (k > 0)
        {
            EXPECT_TRUE(driver.SaveFrame(Output("match3_bonus_row_held.png")));
        }
        driver.Release(from[0] + dx, from[1]);
        ASSERT_TRUE(driver.RunFrames(1));
        EXPECT_EQ(Phase(driver, kBonusMatch3), runs ? MATCH3_PHASE_REMOVE : MATCH3_PHASE_SLIDE_BACK);
        EXPECT_EQ(Kinds(driver, kBonusMatch3), expected);
        if (k > 0)
        {
            EXPECT_TRUE(driver.SaveFrame(Output("match3_bonus_row.png")));
        }
    }
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
