#pragma once
// Full screen in the desktop's own mode. The SDL window covers the desktop, while the program sees a
// screen and a client area of the size it asked for; that picture is shown scaled to fit (see
// screen_fit.h), and the pointer is mapped back into it.
#include "platform/win32/screen_fit.h"
#include "platform/win32/user_types.h"

// False when SDL refuses or the window is not a top-level SDL window.
bool EnterScaledFullScreen(HWND window, int width, int height);
// The window shown 1:1 in a window again; nothing for a window not in full screen.
void LeaveScaledFullScreen(HWND window);
// For a window in full screen: its picture size and where the picture shows on the SDL window, in the
// SDL window's coordinates (drawable false) or in its drawable's pixels (drawable true).
bool ScaledFullScreenFit(HWND window, bool drawable, int* width, int* height, CScreenFit* fit);
// For a window in full screen on X: asks the window manager to iconify it as it is, so that it comes back
// in full screen; the window is minimised once the window manager says so (SDL's report). False when the
// window is not in full screen or not on X.
bool IconifyScaledFullScreen(HWND window);
// The window in full screen, if any.
HWND ScaledFullScreenWindow();
