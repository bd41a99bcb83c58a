#pragma once
// The screen of the game tests' worlds: 3D math and the recording 3D engine, textures up to 2048 x 2048
// and a virtual screen of 1024 x 768.
#include "tools/engine3d_recording/engine_recording.h"

class CWorld;

// Gives the world new 3D math (the world's to delete, as its unload does) and a loaded recording engine.
C3DEngineRecording* AttachRecordingScreen(CWorld* world);
// Releases and deletes the engine; the world no longer points to it.
void DetachRecordingScreen(CWorld* world, C3DEngineRecording* engine);
