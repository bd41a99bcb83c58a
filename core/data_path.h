#pragma once
// Names of disk files taken relative to the data folder.
#include "platform/win32/win32_types.h"

#include <cstdint>

// The name stays inside the folder it is taken relative to: it is not absolute
// (no leading separator, no drive) and has no ".." step. The empty name passes.
bool StaysInsideFolder(const WCHAR* name);

// Not empty and staying inside the folder.
bool IsNameInsideDataFolder(const WCHAR* name);

// out = data folder followed by the name. False, with out empty, when the name
// leaves the data folder or the whole does not fit in size units.
bool JoinDataFolderName(const WCHAR* dataFolder, const WCHAR* name, WCHAR* out, uint32_t size);
