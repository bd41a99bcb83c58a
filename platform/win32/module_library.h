#pragma once
// Run-time lookup of the few system entry points the program asks for.
#include "platform/win32/user_types.h"

HMODULE LoadLibraryW(LPCWSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// The full name of the program's file (module null only) with '\\' separators: its length, or 0 when it
// cannot be had; a buffer too small takes the cut name and the answer is size.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

BOOL SetProcessDPIAware();
