/*
 * Copies the width, height and RGB rows that the client reads from the root window into a picture
 * structure, then encodes it as PNG into a binary file.
 */
#include "tests/support/screen_png.h"

#include "tests/support/x11_display.h"
#include "tools/file_writers/image_writers.h"

#include <fstream>
#include <vector>

bool SaveScreenPng(CX11Client& client, const std::string& path)
{
    int width = 0, height = 0;
    std::vector<std::string> rows;
    if (!client.Screen(&width, &height, &rows))
        return false;
    PngFixture png;
    png.width = static_cast<uint32_t>(width);
    png.height = static_cast<uint32_t>(height);
    png.rows = rows;
    std::ofstream file(path, std::ios::binary);
    file << EncodePng(png);
    // The stream's state covers both the opening and the write.
    return static_cast<bool>(file);
}
