#pragma once
// How a player puts the jigsaw's picture together with the swap and turn tools, by slides into the free
// cell or by line shifts, read from the board as it lies, and the clicks that do it through the game's
// input.
#include "game/minigames/jigsaw_board.h"
#include "tests/support/game_driver.h"

#include <cstdint>
#include <vector>

// One click on a cell with the tool it needs.
struct JigsawClick
{
    JigsawTool tool;
    uint32_t cell;
};

// Every piece swapped onto its own cell (a click on the cell, then on the cell where the piece lies), then
// every turned piece turned on until it stands upright; empty when the board is solved already.
std::vector<JigsawClick> SolveSwapsAndTurns(const CJigsawBoard& board);

// The fewest slides into the free cell that put every piece home, as the cells to click in turn (each
// next to the free cell as it then lies); empty when solved already or when none is found within the
// depth. Only the pieces' places are looked at, not how they face.
std::vector<uint32_t> SolveSlides(const CJigsawBoard& board, uint32_t depth = 40);

// A line shift: a column down (else a row to the right) by k cells.
struct JigsawShift
{
    bool column;
    uint32_t line;
    uint32_t k;
};
// The fewest line shifts that solve the board, within the depth; empty when solved already or not found.
std::vector<JigsawShift> SolveShifts(const CJigsawBoard& board, uint32_t depth = 6);

// The swap and turn clicks played on the jigsaw at the level: a tool's offered button clicked when the click
// needs another tool than the chosen one, the cell clicked, and the move's animation waited out. With limit,
// only the first that many clicks. False when a button or the level is missing or the game stopped.
bool PlayJigsawClicks(CGameDriver& driver, int32_t level, const std::vector<JigsawClick>& clicks,
                      size_t limit = SIZE_MAX);
