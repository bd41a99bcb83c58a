#pragma once
// Mouse capture, the cursor's display counter, its clip rectangle and position.
#include "platform/win32/user_types.h"

HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// The cursor shows while the counter is 0 or more; answers the new counter.
int ShowCursor(BOOL show);
// Screen rectangle, or null to free the cursor.
BOOL ClipCursor(const RECT* rect);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL ClientToScreen(HWND window, LPPOINT point);
