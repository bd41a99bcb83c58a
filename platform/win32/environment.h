#pragma once
// The process environment as the game asks for it. "APPDATA", the root of per-user data, answers the
// user's data folder: $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
#include "platform/win32/win32_types.h"

#define ERROR_ENVVAR_NOT_FOUND 203

// The variable's value into buffer: its length without the terminator, or, when the buffer is too
// small, the size it needs with the terminator (the buffer then holds nothing). 0 and
// ERROR_ENVVAR_NOT_FOUND when the variable is not set.
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
