#pragma once
// Key state: high bit down, low bit toggled (Caps Lock, Num Lock ...).
// GetKeyState follows the key messages taken from the queue, GetAsyncKeyState
// the key events seen so far. Until the first keyboard event or focus, both
// ask the system for the modifier keys (Shift, Ctrl, Alt held at start-up).
#include "platform/win32/user_types.h"

SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
