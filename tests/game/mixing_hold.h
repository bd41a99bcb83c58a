#pragma once
// The audio thread mixes in real time: on a slow frame a short sound may end before a check looks at
// it. While the mixing is held, a started sound stays playing, so a check sees what the game started.
class CHiddenObjectsWorld;

// Holds or releases the mixing of the world's sound device; false when the world has none.
bool HoldMixing(CHiddenObjectsWorld* world, bool hold);
