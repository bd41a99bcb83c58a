#pragma once
// The OpenGL calls of the game's frames through the game driver, for one renderer: a frame at the main menu
// and a playing frame of the sample's biggest scene.
#include "tests/support/gl_call_counter.h"

struct CGameFrameCalls
{
    CGLCallCount m_Menu;
    CGLCallCount m_Playing;
};

// Runs the game through the OpenGL renderer or the Direct3D path and counts one frame of each; false (with
// the reason on the error output) when the game did not get there.
bool CountGameFrameCalls(bool openGL, CGameFrameCalls* calls);
