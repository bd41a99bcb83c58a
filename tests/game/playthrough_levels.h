#pragma once
// The levels of the sample adventure played by input as a player does, each solver reading the level's
// state through the driver: true when the level was solved and the game moved on from it.
#include "tests/game/playthrough_run.h"

#include <cstdint>

// The hidden-object scene: every findable object clicked at its place, quizzes answered right, the
// arrow on to the next level clicked. With stopAtFirstStep, true once the first step is done.
bool PlayScene(CPlaythroughRun& run, int32_t level, bool stopAtFirstStep = false);
bool PlayMatch3(CPlaythroughRun& run, int32_t level);
bool PlaySliding(CPlaythroughRun& run, int32_t level);
bool PlayShoot(CPlaythroughRun& run, int32_t level);
bool PlayJigsaw(CPlaythroughRun& run, int32_t level);

// Frames until the game leaves the level (another level in play, or the ending); a mini-game's done
// screen is answered as a player would.
bool LeaveLevel(CPlaythroughRun& run, int32_t level, int limit);
