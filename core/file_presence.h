#pragma once
// Whether a file is there at all, for failure texts that tell a missing file from one that cannot be read.
#include "platform/win32/win32_types.h"

// True when something (a file or a folder) exists under the wide path.
bool FileIsPresent(const WCHAR* path);
