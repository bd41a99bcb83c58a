// Runs of the sample's bonus jigsaws played by a player's less tidy moves: clicks that move nothing, lines
// of pieces dragged into the free cell from every side, and line shifts whose drag wavers before its drop.
#include "game/minigames/jigsaw_level.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/minigames/jigsaw_drive.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t SLIDING_JIGSAW = 9;
constexpr int32_t SHIFTING_JIGSAW = 11;

std::vector<uint16_t> Pieces(const CJigsawBoard& board)
{
    std::vector<uint16_t> pieces;
    for (const JigsawCell& cell : board.m_aCells)
        pieces.push_back(cell.m_nPiece);
    return pieces;
}

TEST(JigsawDragsRun, LinesDraggedIntoTheFreeCellFromEverySideAndClicksThatMoveNothing)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, SLIDING_JIGSAW));
    CJigsawBoard board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    const uint32_t columns = board.m_nColumns, rows = board.m_nRows;
    ASSERT_GE(columns, 3u);
    ASSERT_GE(rows, 3u);

    // The free cell walked to the top left corner by clicks on the piece above it, then on the one to
    // its left: each click moves the free cell onto the clicked cell.
    uint32_t free = JigsawFreeCell(board);
    ASSERT_NE(free, UINT32_MAX);
    while (free != 0)
    {
        const uint32_t next = free >= columns ? free - columns : free - 1;
        ASSERT_NO_FATAL_FAILURE(ClickJigsawCell(driver, SLIDING_JIGSAW, next));
        free = JigsawFreeCell(JigsawBoardAt(driver, SLIDING_JIGSAW));
        ASSERT_EQ(free, next);
    }

    // A click on the free cell, on a piece away from it, and a drop within half a cell move nothing.
    board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    ASSERT_NO_FATAL_FAILURE(ClickJigsawCell(driver, SLIDING_JIGSAW, 0));
    ASSERT_NO_FATAL_FAILURE(ClickJigsawCell(driver, SLIDING_JIGSAW, columns + 1));
    ASSERT_NO_FATAL_FAILURE(DragJigsawCell(driver, SLIDING_JIGSAW, 1, -0.3f, 0.0f));
    EXPECT_EQ(Pieces(JigsawBoardAt(driver, SLIDING_JIGSAW)), Pieces(board));

    // The column's bottom piece dragged up: the whole column under the free cell moves up one cell.
    const uint32_t bottom = (rows - 1) * columns;
    CJigsawBoard expected = board;
    for (uint32_t r = 0; r + 1 < rows; ++r)
        std::swap(expected.m_aCells[r * columns], expected.m_aCells[(r + 1) * columns]);
    ASSERT_NO_FATAL_FAILURE(DragJigsawCell(driver, SLIDING_JIGSAW, bottom, 0.0f, -1.0f));
    board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    EXPECT_EQ(Pieces(board), Pieces(expected));
    EXPECT_TRUE(board.HoldsHole(bottom));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("bonus") + "sliding_jigsaw_column_up.png"));

    // The top piece dragged down puts it back; the row's far piece dragged left, then its first piece
    // dragged right, leave the row as it was with the free cell back in the corner.
    const std::vector<uint16_t> corner = Pieces(JigsawBoardAt(driver, SLIDING_JIGSAW));
    ASSERT_NO_FATAL_FAILURE(DragJigsawCell(driver, SLIDING_JIGSAW, 0, 0.0f, 1.0f));
    board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    EXPECT_TRUE(board.HoldsHole(0));
    const std::vector<uint16_t> cornered = Pieces(board);
    ASSERT_NO_FATAL_FAILURE(DragJigsawCell(driver, SLIDING_JIGSAW, columns - 1, -1.0f, 0.0f));
    board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    EXPECT_TRUE(board.HoldsHole(columns - 1));
    EXPECT_EQ(board.m_aCells[0].m_nPiece, cornered[1]);
    ASSERT_NO_FATAL_FAILURE(DragJigsawCell(driver, SLIDING_JIGSAW, 0, 1.0f, 0.0f));
    board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    EXPECT_TRUE(board.HoldsHole(0));
    EXPECT_EQ(Pieces(board), cornered);
    EXPECT_NE(cornered, corner);
    EXPECT_EQ(driver.Quit(), 0);
}

// A press on the cell's centre, the pointer held through the moves (in cells from the centre), then the
// release where the last move ended.
void WaveringDrag(CGameDriver& driver, uint32_t cell, const std::vector<std::pair<float, float>>& moves)
{
    float from[3] = {}, size[2] = {};
    JigsawCellCentre(driver, SHIFTING_JIGSAW, cell, from, size);
    driver.Press(from[0], from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    float x = from[0], y = from[1];
    for (const auto& [columns, rows] : moves)
    {
        x = from[0] + columns * size[0];
        y = from[1] + rows * size[1];
        driver.Move(x, y, true);
        ASSERT_TRUE(driver.RunFrames(1));
    }
    driver.Release(x, y);
    ASSERT_TRUE(driver.RunFrames(2));
}

TEST(JigsawDragsRun, AShiftFollowsItsFirstMovesLineThroughAPointerThatTurnsBack)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, SHIFTING_JIGSAW));
    CJigsawBoard expected = JigsawBoardAt(driver, SHIFTING_JIGSAW);

    // Right a little, back to the start, then a cell right with a slip downwards: the top row shifts by
    // one cell to the right and no column moves.
    ASSERT_NO_FATAL_FAILURE(WaveringDrag(driver, 0, {{0.3f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.2f}}));
    expected.ShiftRow(0, 1);
    EXPECT_EQ(Pieces(JigsawBoardAt(driver, SHIFTING_JIGSAW)), Pieces(expected));

    // Down a little, back up, then a cell down with a slip sideways, and on down: the first column
    // shifts by one cell.
    ASSERT_NO_FATAL_FAILURE(
        WaveringDrag(driver, 0, {{0.0f, 0.3f}, {0.0f, 0.0f}, {0.2f, 0.6f}, {0.2f, 1.0f}}));
    expected.ShiftColumn(0, 1);
    EXPECT_EQ(Pieces(JigsawBoardAt(driver, SHIFTING_JIGSAW)), Pieces(expected));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("bonus") + "shifting_jigsaw_wavering.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
