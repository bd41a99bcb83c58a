#pragma once
// Names of disk files given relative to the data folder (by data files or settings).
#include "platform/win32/win32_types.h"

#include <cstdint>

// Not empty, not absolute (no leading separator, no drive) and without a ".." step.
bool IsNameInsideDataFolder(const WCHAR* name);

// out = data folder followed by the name. False, with out empty, when the name
// leaves the data folder or the whole does not fit in size units.
bool JoinDataFolderName(const WCHAR* dataFolder, const WCHAR* name, WCHAR* out, uint32_t size);
