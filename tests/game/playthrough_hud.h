#pragma once
// The HUD met on the way through the adventure, each used by input as a player does and checked by the
// game's state: the bonus stars, the speakers of a spoken intro, the toolbar's pictures and the timed
// clock's stop button.
#include "tests/game/playthrough_run.h"

#include <array>
#include <cstdint>
#include <vector>

class CHiddenObjectsWorld;

// The window point where the clock's text is centred (its position moved in by an eighth of its height),
// moved right by across clock units.
std::array<float, 2> ClockTextPoint(CHiddenObjectsWorld* world, float across = 0.0f);
// Waits for the hint dial, spends a hint and clicks the bonus star that the spent hint brings: the hint
// comes back.
bool UseHintThenFindStar(CPlaythroughRun& run);
// Clicks the current star of timed play: the clock gains its seconds.
bool FindStarForSeconds(CPlaythroughRun& run);
// Reads the "waiting" pop-up's pages to the level; the kinds of the speakers' labels that anchored a
// page while its bubble and picture showed, in page order.
std::vector<uint32_t> ReadSpokenIntro(CPlaythroughRun& run, int limit);
// The band is in its picture mode and every shown entry draws a subset of the current scene's model.
bool ToolbarShowsPictures(CPlaythroughRun& run);
class C3DContainer;
// The stop button beside the clock when it is shown, else null.
C3DContainer* ShownStopButton(CHiddenObjectsWorld* world);
// Clicks the stop button beside the clock: the clock stops, the time-over sound and message come, and
// the param starts again.
bool ClickStopButton(CPlaythroughRun& run);
