#pragma once
// Whole cells passed by a drag offset, counted from half a cell: 0 within half a cell, then 1, and one
// more for each further whole cell. Also used by the sliding puzzle.
#include <cstdint>

inline int32_t DragCellSteps(float offset, float cellSize)
{
    float rest = (offset < 0.0f ? -offset : offset) - cellSize / 2.0f;
    if (!(rest > 0.0f) || !(cellSize > 0.0f))
        return 0;
    int32_t steps = 1;
    while (rest > cellSize)
    {
        rest -= cellSize;
        ++steps;
    }
    return steps;
}
