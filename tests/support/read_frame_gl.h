/*
 * Reads the frame as RGBA bytes and repacks it without alpha, turning it over because OpenGL
 * delivers the bottom row first.
 */
#pragma once
// The current OpenGL context's frame of size x size, read back top row first.
#include "tests/support/pixel_frame.h"

#include <GL/glew.h>

#include <cstdint>
#include <vector>

inline CPixelFrame ReadOpenGLFrame(int size)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // With size 128, row 0 of the result comes from row 127 of the data.
            const uint8_t* p = &rgba[(static_cast<size_t>(size - 1 - y) * size + x) * 4];
            pixels[static_cast<size_t>(y) * size + x] =
                static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
        }
    return CPixelFrame(std::move(pixels), size);
}
