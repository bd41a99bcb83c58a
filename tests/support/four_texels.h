#pragma once
// A 2 x 2 picture, red and green over blue and white, on a screen quad from (32, 32) to (96, 96) with
// nearest filters, and the check of a frame that shows it: v = 0 is the top of the picture.
#include "tests/support/pixel_frame.h"
#include "tools/render_kit/render_shapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// 24 bits, bottom row first: blue, white under red, green.
inline const std::vector<uint8_t> FOUR_TEXELS = {0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0};

// The quad with the picture; the texture, when asked for, through `texture`.
inline C3DObject* MakeFourTexelQuad(C3DEngine* engine, C3DTexture** texture = nullptr)
{
    C3DTexture* picture = MakeTexture(engine, 0x9, 24, 2, 2, FOUR_TEXELS);
    C3DObject* quad = MakeScreenQuad(engine, 32, 32, 64, 64, 0xFFFFFFFF);
    if (picture == nullptr || quad == nullptr)
        return nullptr;
    quad->SetTextureAll(picture, 0);
    if (texture != nullptr)
        *texture = picture;
    return quad;
}

inline void ExpectFourTexels(const CPixelFrame& frame)
{
    EXPECT_EQ(frame.At(40, 40), 0xFF0000u);
    EXPECT_EQ(frame.At(88, 40), 0x00FF00u);
    EXPECT_EQ(frame.At(40, 88), 0x0000FFu);
    EXPECT_EQ(frame.At(88, 88), 0xFFFFFFu);
    EXPECT_EQ(frame.At(31, 64), 0x000000u); // just outside the quad
    EXPECT_EQ(frame.At(96, 64), 0x000000u);
    EXPECT_EQ(frame.At(64, 31), 0x000000u);
    EXPECT_EQ(frame.At(64, 96), 0x000000u);
}
