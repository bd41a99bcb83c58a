#pragma once
// The shown size that a picture's file name carries before its extension: "menubar.60x768.png" -> 60 x 768.
#include "platform/win32/win32_types.h"

#include <cstdint>

// (-1, -1) for a name without a ".WIDTHxHEIGHT" part before its extension.
void ParseSizeFromName(const WCHAR* name, int32_t* width, int32_t* height);
