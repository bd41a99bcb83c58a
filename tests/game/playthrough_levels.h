#pragma once
// The levels of the sample adventure played by input as a player does, each solver reading the level's
// state through the driver: true when the level was solved and the game moved on from it.
#include "tests/game/levels/level_solvers.h"
#include "tests/game/playthrough_run.h"

#include <cstdint>
#include <functional>

// The place of the next object of a hidden-object step to click, chosen as a player would; it may run
// frames first. False when no object is to be clicked yet.
using FindChoice = std::function<bool(CPlaythroughRun& run, ScreenPoint* place)>;

// The hidden-object scene: every findable object clicked at its place (the first of them, or where the
// choice says), quizzes answered right, the arrow on to the next level clicked. With stopAtFirstStep,
// true once the first step is done.
bool PlayScene(CPlaythroughRun& run, int32_t level, bool stopAtFirstStep = false,
               const FindChoice& choose = {});
bool PlayMatch3(CPlaythroughRun& run, int32_t level);
bool PlaySliding(CPlaythroughRun& run, int32_t level);
bool PlayShoot(CPlaythroughRun& run, int32_t level);
bool PlayJigsaw(CPlaythroughRun& run, int32_t level);

// The game in play at the level: when another level is in play, the level is selected and the one left
// says its last words first (gtest failures on the way).
void ToLevelInPlay(CPlaythroughRun& run, int32_t level);

// Frames until the game leaves the level (another level in play, or the ending); a mini-game's done
// screen is answered as a player would.
bool LeaveLevel(CPlaythroughRun& run, int32_t level, int limit);
