#pragma once
// Run-time lookup of the few system entry points the program asks for.
#include "platform/win32/user_types.h"

HMODULE LoadLibraryW(LPCWSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

BOOL SetProcessDPIAware();
