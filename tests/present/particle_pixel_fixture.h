#pragma once
// One scene drawn through the Direct3D and then the OpenGL renderer on the offscreen context, each frame
// read back and checked at probe points.
#include "render_gl/engine_gl.h"
#include "tests/render_d3d8/dx81_fixture.h"
#include "tests/support/read_frame_gl.h"

#include <functional>

// A pixel (x, y from the top left) and the colour expected there (0xRRGGBB).
struct PixelProbe
{
    int x, y;
    uint32_t colour;
};

class BothRenderersTest : public CDX81Fixture
{
protected:
    // draw makes its resources on the engine, begins the frame and draws; the frame is read back after.
    void InBothRenderers(const std::function<void(C3DEngine*)>& draw, const std::vector<PixelProbe>& probes)
    {
        ASSERT_EQ(LoadEngine(false), RESULT_OK);
        draw(Engine());
        Expect(ReadFrame(), probes, "Direct3D");
        Engine()->EndFrame();
        ASSERT_EQ(Engine()->Release(), RESULT_OK);
        m_pEngine.reset();

        C3DEngineOpenGL12 openGL(P());
        ASSERT_EQ(openGL.Load(m_hWnd), RESULT_OK);
        PrepareCamera(&openGL);
        draw(&openGL);
        Expect(ReadOpenGLFrame(DX_TEST_SIZE), probes, "OpenGL");
        openGL.EndFrame();
        EXPECT_EQ(openGL.Release(), RESULT_OK);
    }

    static void Expect(const CPixelFrame& frame, const std::vector<PixelProbe>& probes, const char* renderer)
    {
        SCOPED_TRACE(renderer);
        for (const PixelProbe& p : probes)
            EXPECT_TRUE(ColourNear(frame.At(p.x, p.y), p.colour, 8))
                << "at " << p.x << ", " << p.y << ": " << std::hex << frame.At(p.x, p.y) << " for "
                << p.colour;
    }
};
