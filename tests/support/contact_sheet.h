#pragma once
// Small copies of saved frames laid out side by side on one PNG picture: a reader sees a whole run, or
// a whole level of it, at a glance.
#include <string>
#include <vector>

struct SheetPicture
{
    int width = 0;
    int height = 0;
    // Top row first, 3 bytes a pixel.
    std::string rgb;
};

// The picture made smaller by the whole factor (every factor-th pixel of every factor-th row).
SheetPicture ShrinkPicture(int width, int height, const std::vector<std::string>& rows, int factor);
// The pictures in rows of the given count on a grey ground, each in a cell of the largest one's size,
// written as a PNG file; false when there is nothing to write or it cannot be written.
bool WriteContactSheet(const std::string& path, const std::vector<SheetPicture>& pictures, int columns);
