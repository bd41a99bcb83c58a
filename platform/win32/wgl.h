#pragma once
// OpenGL rendering contexts on device contexts, over SDL's GL contexts.
#include "platform/win32/gdi.h"

struct HGLRC__;
typedef HGLRC__* HGLRC;

// A new context for the device context's window (which must have a pixel format); the current context
// does not change. Null on failure.
HGLRC wglCreateContext(HDC dc);
// Makes the context current on the device context's window; with a null context no context is current.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
// Deletes the context; when it is current, no context is current any more.
BOOL wglDeleteContext(HGLRC context);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();

// WGL_EXT_swap_control: the number of display refreshes that a buffer swap of the current context waits
// for (0: none). FALSE without a current context or when the display cannot wait.
BOOL wglSwapIntervalEXT(int interval);
int wglGetSwapIntervalEXT();
