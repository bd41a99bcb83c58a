#pragma once
// The toolbar's sample pictures, drawn: the nine pieces of the band's frame, the menu bar (stored padded
// to a power of two, its file name giving the part that shows) and the two 2 x 2 button grids.
#include "tools/file_writers/sample_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A PNG file.
using ToolbarPicture = SampleFile;

std::vector<ToolbarPicture> ToolbarPictures();

// An RGBA PNG from a colour per texel (x, y from the top left) as 0xAARRGGBB.
std::string DrawPicture(uint32_t width, uint32_t height,
                        const std::function<uint32_t(uint32_t, uint32_t)>& argb);
