#pragma once
// What the runs of the sample's shooting gallery (level 5) share: its score, its fail score, and frames
// with no shot while the pests get away.
#include "tests/support/game_driver.h"

#include <cstdint>

constexpr int32_t GALLERY_LEVEL = 5;

int32_t GalleryScore(CGameDriver& driver);
int32_t GalleryFailScore(CGameDriver& driver);
// Frames with no shot, the messages on the way read on, until the score is at most the low; false when it
// does not fall that far or the program stops.
bool LetPestsEscapeTo(CGameDriver& driver, int32_t low);
