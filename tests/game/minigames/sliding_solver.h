#pragma once
// How a player solves a sliding puzzle from the board as it lies: the fewest drags that bring the goal
// pieces onto every target.
#include "game/minigames/sliding_board.h"

#include <cstdint>
#include <vector>

// A drag of one piece by whole cells along its row (columns) or its column (rows).
struct SlidingMove
{
    uint16_t piece;
    int32_t columns;
    int32_t rows;
};

// A breadth-first search over the boards, pieces of one shape taken as alike; empty when the board is
// solved already or no order of drags solves it.
std::vector<SlidingMove> SolveSliding(const CSlidingBoard& board, const SlidingLayout& active);
