#pragma once
// A window, a minimal world and a loaded Direct3D engine, with helpers that make screen quads and
// textures and read the back buffer.
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "render_d3d8/engine_dx81.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

constexpr int DX_TEST_SIZE = 128;

class CDX81Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    CWorldPrivate* P() { return m_pPrivate.get(); }
    C3DEngineDX81* Engine() { return m_pEngine.get(); }
    IDirect3DDevice8* Device() { return m_pEngine->Data()->m_pDevice; }

    // Makes and loads the engine (windowed unless asked).
    ResultCode LoadEngine(bool fullscreen);
    // The back buffer's colour at (x, y) from the top left, as 0xRRGGBB.
    uint32_t Pixel(int x, int y);
    void BeginFrame(uint32_t clearColour);
    // A two-triangle strip from (x, y) to (x + w, y + h) in virtual screen units, uv (0, 0) at the top
    // left, with the screen-element flags.
    C3DObject* MakeScreenQuad(float x, float y, float w, float h, uint32_t colour);
    // The 2 x 2 picture {blue, white} under {red, green} on the quad from (32, 32) to (96, 96).
    void ExpectFourTexels();
    // A texture made from pixels given bottom row first.
    C3DTexture* MakeTexture(uint32_t format, uint32_t bits, uint32_t width, uint32_t height,
                            const std::vector<uint8_t>& pixels);

    C3DMath m_Math;
    std::unique_ptr<CWorldPrivate> m_pPrivate;
    HWND m_hWnd = nullptr;
    std::unique_ptr<C3DEngineDX81> m_pEngine;
};

::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance = 3);
