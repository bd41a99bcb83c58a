#pragma once
// Screen metrics and display modes of the primary display.
#include "platform/win32/user_types.h"

int GetSystemMetrics(int index);
// deviceName must be null (the primary display).
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNum, DEVMODEW* mode);
// With CDS_FULLSCREEN the full-screen window takes the mode; null and 0 give
// the desktop back.
LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags);
// The last window left full screen: the screen has the desktop's size again.
void ForgetModeChange();

// Test seam: the desktop size to report (0, 0 reports the real one).
void SetScreenSizeOverride(int width, int height);
