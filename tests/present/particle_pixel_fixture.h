#pragma once
// One scene drawn through the Direct3D and then the OpenGL renderer on the offscreen context, each frame
// read back and checked at probe points.
#include "tests/render_d3d8/dx81_fixture.h"
#include "tests/support/both_renderers.h"

#include <functional>

// A pixel (x, y from the top left) and the colour expected there (0xRRGGBB).
struct PixelProbe
{
    int x, y;
    uint32_t colour;
};

class BothRenderersTest : public CBothRenderersFixture<CDX81Fixture>
{
protected:
    // draw makes its resources on the engine, begins the frame and draws; the frame is read back after.
    void InBothRenderers(const std::function<void(C3DEngine*)>& draw, const std::vector<PixelProbe>& probes)
    {
        ForEachRenderer(
            [&](const RendererTurn& turn)
            {
                draw(turn.m_pEngine);
                Expect(turn.m_fnReadFrame(), probes, turn.m_szName);
                turn.m_pEngine->EndFrame();
            });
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
