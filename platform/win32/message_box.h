#pragma once
// Message boxes drawn by GTK, or by SDL's simple message box where GTK cannot open the display.
#include "platform/win32/user_types.h"

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Test seam: with an observer set, or on a headless video driver, no box is
// shown: the observer (or the error stream) receives it and the call answers IDOK.
typedef void (*MessageBoxHook)(LPCWSTR caption, LPCWSTR text, UINT type);
void SetMessageBoxHook(MessageBoxHook hook);
