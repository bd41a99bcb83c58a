#pragma once
// The logical palette of a palette-based pixel format.
#include "platform/win32/gdi.h"

#include <vector>

// Entries for the format: 2 to the power of its colour bits (at most 256), starting from the system's
// entries (as many as given). RGBA formats spread each channel over its bit field; colour-index formats
// take black, red, green and blue in the first four entries.
std::vector<PALETTEENTRY> BuildLogicalPalette(const PIXELFORMATDESCRIPTOR& format,
                                              const std::vector<PALETTEENTRY>& system);
