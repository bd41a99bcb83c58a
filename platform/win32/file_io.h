#pragma once
// C runtime file streams opened with wide names. Names cross into POSIX as
// UTF-8 with '\\' turned into '/' and '.' and '..' steps resolved as text.
#include "platform/win32/win32_types.h"

#include <cstdio>
#include <string>

std::string WidePathToPosix(LPCWSTR path);

FILE* _wfopen(LPCWSTR path, LPCWSTR mode);
int _wremove(LPCWSTR path);
int _wrename(LPCWSTR from, LPCWSTR to);

// The folder that relative names start from.
BOOL SetCurrentDirectoryW(LPCWSTR path);
