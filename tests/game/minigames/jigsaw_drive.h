#pragma once
// A jigsaw level played through the game's input: its board read, its cells found on the screen, clicks and
// drags on them.
#include "game/minigames/jigsaw_board.h"
#include "tests/support/game_driver.h"

#include <cstdint>

// The board of the jigsaw at the level as it lies.
CJigsawBoard JigsawBoardAt(CGameDriver& driver, int32_t level);
// The screen centre of the cell, and the size of a cell.
void JigsawCellCentre(CGameDriver& driver, int32_t level, uint32_t cell, float* centre,
                      float* size = nullptr);
// A drag from the cell's centre by that many cells, then the frames until any move has settled.
void DragJigsawCell(CGameDriver& driver, int32_t level, uint32_t cell, float columns, float rows);
// A click on the cell, then the frames until its move has settled.
void ClickJigsawCell(CGameDriver& driver, int32_t level, uint32_t cell);
// The cell that holds the free piece, UINT32_MAX without one.
uint32_t JigsawFreeCell(const CJigsawBoard& board);
