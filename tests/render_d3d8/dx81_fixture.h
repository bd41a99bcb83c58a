#pragma once
// A window, a minimal world and a loaded Direct3D engine, with the shape helpers on it and the back
// buffer read back.
#include "render_d3d8/engine_dx81.h"
#include "tests/support/pixel_frame.h"
#include "tests/support/render_fixture.h"

#include <cstdint>

constexpr int DX_TEST_SIZE = 128;

class CDX81Fixture : public CRenderFixture<C3DEngineDX81, DX_TEST_SIZE>
{
protected:
    void SetUp() override;

    IDirect3DDevice8* Device() { return m_pEngine->Data()->m_pDevice; }

    // Makes and loads the engine (windowed unless asked).
    ResultCode LoadEngine(bool fullscreen);
    // The back buffer's colour at (x, y) from the top left, as 0xRRGGBB.
    uint32_t Pixel(int x, int y) { return ReadFrame().At(x, y); }
    // The whole back buffer.
    CPixelFrame ReadFrame();
};
