#pragma once
// The current hidden-object scene read, and its hint dial clicked and a hint spent, through the game
// driver from the test's thread.
#include "game/levels/level_records.h"
#include "tests/game/levels/level_solvers.h"

#include <cstdint>
#include <functional>
#include <vector>

class CGameDriver;
class CHiddenObjectsScene;
class CHiddenObjectsWorld;

// The current level and, when it is a hidden-object scene, its state and param.
struct SceneView
{
    int32_t level = -1;
    uint32_t state = LEVEL_STATE_NOT_STARTED;
    int32_t param = -1;
};
SceneView ViewScene(CGameDriver& driver);

// The id of the message that the in-game pop-up holds now (-1 none).
int32_t InGameMessageId(CGameDriver& driver);

// Runs read on the game's thread with the current level when it is a hidden-object scene.
void ReadScene(CGameDriver& driver,
               const std::function<void(CHiddenObjectsWorld*, CHiddenObjectsScene*)>& read);

// The places of the parts that wait to be found in the current step with their entry listed (or
// findable without one).
std::vector<ScreenPoint> FindableParts(CGameDriver& driver);
// The parts of the current scene found so far.
uint32_t FoundParts(CGameDriver& driver);
// Whether the part of the current scene is found.
bool PartFound(CGameDriver& driver, uint32_t part);
// A click where the hint's dial is drawn.
void ClickHintDial(CGameDriver& driver);
// Plays on (reading any page that comes) until the hint's dial is full; false when it did not fill.
bool RunToFullHint(CGameDriver& driver);
// The part of no hint.
constexpr uint32_t SCENE_NO_PART = 0xFFFFFFFF;
// Plays on until the dial is full, then clicks it: a hint is spent and the marker comes. The part it points
// at (SCENE_NO_PART when none), listed and still to be found in the step, and its place on the screen.
uint32_t SpendHint(CGameDriver& driver, ScreenPoint* place);
