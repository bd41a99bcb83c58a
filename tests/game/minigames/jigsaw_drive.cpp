/*
 * Plays a jigsaw level from board cells rather than screen points, and reads back what happened.
 * Game state is reached only inside driver.Do, which copies the board out or works out a cell's
 * centre; the input then goes to that point through the driver. A board copy does not follow later
 * moves, so it has to be read again after each input.
 */
#include "tests/game/minigames/jigsaw_drive.h"

#include "game/minigames/jigsaw_level.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"

#include <gtest/gtest.h>

CJigsawBoard JigsawBoardAt(CGameDriver& driver, int32_t level)
{
    CJigsawBoard board;
    driver.Do([&](CHiddenObjectsWorld* world) { board = LevelOf<CJigsaw>(world, level)->m_Board; });
    return board;
}

void JigsawCellCentre(CGameDriver& driver, int32_t level, uint32_t cell, float* centre, float* size)
{
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CJigsaw* jigsaw = LevelOf<CJigsaw>(world, level);
            const uint32_t columns = jigsaw->m_Board.m_nColumns;
            jigsaw->CellCentre(cell % columns, cell / columns, centre);
            if (size != nullptr)
            {
                size[0] = jigsaw->m_Geometry.m_fCellWidth;
                size[1] = jigsaw->m_Geometry.m_fCellHeight;
            }
        });
}

void DragJigsawCell(CGameDriver& driver, int32_t level, uint32_t cell, float columns, float rows)
{
    float from[3] = {}, size[2] = {};
    JigsawCellCentre(driver, level, cell, from, size);
    driver.Press(from[0], from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    // The release is given in cells from the pressed centre: with cells 100 wide, columns -1 lets
    // go 100 to the left. No move event is sent in between.
    driver.Release(from[0] + columns * size[0], from[1] + rows * size[1]);
    ASSERT_TRUE(driver.RunFrames(2));
}

void ClickJigsawCell(CGameDriver& driver, int32_t level, uint32_t cell)
{
    float centre[3] = {};
    JigsawCellCentre(driver, level, cell, centre);
    driver.Click(centre[0], centre[1]);
    // A frame runs before the first look, so a click that starts no animation returns after one
    // frame, and 30 frames without rest fail the test.
    for (int i = 0; i < 30; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        if (JigsawBoardAt(driver, level).m_nAnimation == JIGSAW_ANIM_NONE)
            return;
    }
    FAIL() << "the move does not settle";
}

uint32_t JigsawFreeCell(const CJigsawBoard& board)
{
    for (uint32_t cell = 0; cell < board.CellCount(); ++cell)
        if (board.HoldsHole(cell))
            return cell;
    return UINT32_MAX;
}
