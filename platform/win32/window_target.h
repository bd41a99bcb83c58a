#pragma once
// Where an OpenGL context of the wgl layer draws. For a window in full screen (full_screen.h) that is a
// framebuffer object of the picture's size, which the swap shows scaled to fit with black bars; for
// any other window, the window's own buffers.
#include "platform/win32/user_types.h"

// Binds the target of the window for the current context.
void BindWindowTarget(HWND window);
// Before the swap: the picture of a window in full screen onto the window's back buffer.
void ShowWindowTarget(HWND window);
// The targets of a context about to be deleted.
void ForgetWindowTargets(void* context);
