#pragma once
// The mini-games' buttons, drawn: each a round plate with a sign of what it does.
#include <string>

// The 512 x 512 PNG of the games buttons, a 4 x 4 grid of 128-texel cells. Row 0 holds the tools in
// hand and row 1 the same tools offered, by column: swap (two opposed arrows), shift or slide (a row of
// cells under a double arrow), turn (a piece under a quarter-turn arrow), flip (two triangles mirrored
// about a line). Row 2 holds the reset (a circular arrow), skip (a jump arrow) and, in the last column,
// solve (a magic wand) buttons ready; row 3 the same while their charge runs, greyed under a clock.
std::string GamesButtonsPicture();
