#pragma once
// Display modes of the primary display, as Direct3D lists them: each size
// in 32-bit and 16-bit formats.
#include "platform/d3d8/d3d8types.h"

#include <vector>

D3DDISPLAYMODE DesktopDisplayMode();
std::vector<D3DDISPLAYMODE> AdapterDisplayModes();
