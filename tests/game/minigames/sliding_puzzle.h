#pragma once
// The tests' small sliding puzzle: 4 x 2 cells, a goal pair across (A) that must cover the targets at the
// right end of row 0, and a single (b) in row 1. Layout 2 starts the pair next to its targets.
#include "tools/file_writers/minigame_record_writer.h"

inline SlidingParamInput SmallSlidingPuzzle()
{
    SlidingParamInput p;
    p.atlasColumns = 4;
    p.atlasRows = 2;
    p.shapes = {{{{0, 0}}, 0x3}, {{{0, 0}, {1, 0}}, 0x1}};
    p.columns = 4;
    p.rows = 2;
    p.layouts[0] = DrawSlidingLayout({"b..+.+", "AA.."}, "10");
    p.layouts[1] = DrawSlidingLayout({"bAA+.+", "...."}, "10");
    return p;
}
