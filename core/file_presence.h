#pragma once
// Whether a file is there at all, for failure texts that tell a missing file from one that cannot be read.
#include "platform/win32/win32_types.h"

// True when something (a file or a folder) exists under the wide path.
bool FileIsPresent(const WCHAR* path);
// The failure text's format for a file that could not be loaded: "Cannot read file: %s" when it is there,
// else "Missing file: %s".
const WCHAR* FileFailureFormat(bool present);
