#pragma once
// ARGB words as OpenGL colours.
#include <cstdint>

// Red, green, blue, alpha, each byte divided by 255.
inline void ColourToFloats(uint32_t argb, float* out)
{
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}
