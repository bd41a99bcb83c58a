#pragma once
// The blending of a textured screen quad over a grey (0x404040) frame by the texture's format and depth
// and the world's alpha switch, as both renderers draw it, and the loop that draws and checks them.
#include "core/world_private.h"
#include "tests/support/colour_near.h"
#include "tools/render_kit/render_shapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

struct BlendCase
{
    const char* m_szName;
    uint32_t m_nFormat;
    uint32_t m_nBits;
    std::vector<uint8_t> m_aPixels; // one texel
    uint8_t m_bAlphaEnable;
    uint32_t m_nObjectColour;
    uint32_t m_nExpected;
};

// Each case's quad drawn over the whole grey frame and the colour at the frame's centre, read by
// `centre`, checked. `additive` is the renderer's own colour of the additive format (Direct3D doubles
// the alpha of an additive screen element).
inline void ExpectBlendCases(C3DEngine* engine, CWorldPrivate* privateBlock, uint32_t additive, int tolerance,
                             const std::function<uint32_t()>& centre)
{
    const std::vector<uint8_t> halfRed = {255, 0, 0, 128};
    const std::vector<uint8_t> coverage = {128};
    const BlendCase CASES[] = {
        {"blended", 0x49, 32, halfRed, 1, 0xFFFFFFFF, 0x9F2020},
        {"alpha switch off: opaque", 0x49, 32, halfRed, 0, 0xFFFFFFFF, 0xFF0000},
        {"no alpha format bit: opaque", 0x09, 32, halfRed, 1, 0xFFFFFFFF, 0xFF0000},
        {"additive", 0xC9, 32, halfRed, 1, 0xFFFFFFFF, additive},
        {"8-bit coverage tints the object colour", 0x49, 8, coverage, 1, 0xFF00FF00, 0x209F20},
        {"8-bit without 0x40 is grey", 0x09, 8, coverage, 1, 0xFFFFFFFF, 0x808080},
    };
    for (const BlendCase& c : CASES)
    {
        privateBlock->m_AlphaBlending.m_bCurrent = c.m_bAlphaEnable;
        C3DTexture* texture = MakeTexture(engine, c.m_nFormat, c.m_nBits, 1, 1, c.m_aPixels);
        C3DObject* quad = MakeScreenQuad(engine, 0, 0, 128, 128, c.m_nObjectColour);
        ASSERT_NE(texture, nullptr) << c.m_szName;
        ASSERT_NE(quad, nullptr) << c.m_szName;
        quad->SetTextureAll(texture, 0);
        privateBlock->m_nClearColor = 0xFF404040;
        ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
        quad->Draw();
        EXPECT_TRUE(ColourNear(centre(), c.m_nExpected, tolerance)) << c.m_szName;
        engine->EndFrame();
        engine->ReleaseObject(quad);
        engine->ReleaseTexture(texture, 1);
    }
    privateBlock->m_AlphaBlending.m_bCurrent = 1;
}
