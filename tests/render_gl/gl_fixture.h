#pragma once
// A window, a minimal world and a loaded OpenGL engine on the offscreen context, with helpers that make
// screen quads, 3D quads and textures and read the frame back.
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "render_gl/engine_gl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

constexpr int GL_TEST_SIZE = 128;

// A zero-filled private block with the math object, the sizes of the test window, the camera settings'
// defaults, the alpha and depth switches on and both lights off.
class CGLTestWorld
{
public:
    CGLTestWorld();
    CWorldPrivate* Private() { return m_pPrivate.get(); }
    C3DMath* Math() { return &m_Math; }

private:
    C3DMath m_Math;
    std::unique_ptr<CWorldPrivate> m_pPrivate;
};

class CGLFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CWorldPrivate* P() { return m_World.Private(); }
    C3DEngineOpenGL12* Engine() { return m_pEngine.get(); }

    // The frame's colour at (x, y) counted from the top left, as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const;
    // A begun frame cleared to the colour (ARGB).
    void BeginFrame(uint32_t clearColour);

    // A two-triangle strip from (x, y) to (x + w, y + h) in virtual screen units, uv (0, 0) at the top
    // left; drawn through the arrays with the object colour for the screen-element flags.
    C3DObject* MakeScreenQuad(float x, float y, float w, float h, uint32_t colour, uint32_t format = 0x28010,
                              uint32_t renderFlags = 0x20C29, uint32_t cullMode = CULL_NONE);
    // A square of two listed triangles at depth z, half-size `half`, facing the camera (clockwise on the
    // screen), in any vertex format.
    C3DObject* Make3DQuad(uint32_t format, uint32_t renderFlags, float z, float half, uint32_t colour);
    // A texture made from pixels given bottom row first.
    C3DTexture* MakeTexture(uint32_t format, uint32_t bits, uint32_t width, uint32_t height,
                            const std::vector<uint8_t>& pixels, uint32_t flags = 0);

    CGLTestWorld m_World;
    HWND m_hWnd = nullptr;
    std::unique_ptr<C3DEngineOpenGL12> m_pEngine;
};

// Colours within a few units per channel.
::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance = 3);
