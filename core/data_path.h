#pragma once
// Names of disk files taken relative to the data folder.
#include "platform/win32/win32_types.h"

// The name stays inside the folder it is taken relative to: it is not absolute
// (no leading separator, no drive) and has no ".." step. The empty name passes.
bool StaysInsideFolder(const WCHAR* name);
