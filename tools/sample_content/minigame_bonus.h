#pragma once
// The sample game's bonus mini-games, offered on the more-bonus page once the adventure is over: a
// jigsaw with a free cell whose pieces slide and turn over onto a back of brown paper (level 9), a
// match-three game whose rows and columns shift by one cell over a mountain view (level 10), and a jigsaw
// whose rows and columns shift round (level 11).
#include "tools/file_writers/sample_file.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t BONUS_SLIDING_JIGSAW_LEVEL = 9;
constexpr uint32_t BONUS_MATCH3_LEVEL = 10;
constexpr uint32_t BONUS_SHIFTING_JIGSAW_LEVEL = 11;
// Where the match-three board lies in its scene (1024 x 768 units): 6 x 5 cells of 80 units.
constexpr float BONUS_MATCH3_BOARD[4] = {272.0f, 184.0f, 752.0f, 584.0f};

// Records and models under "_raw.full.Win32/" (records behind the header with the tag); pictures under
// "textures/".
std::vector<SampleFile> MiniGameBonusFiles(const std::string& tag);
