// A frame captured by the screenshot and drawn over the next frame, whole and faded, through the
// Direct3D and the OpenGL renderer on the offscreen context.
#include "core/module_registry.h"
#include "core/world.h"
#include "present/screenshot.h"
#include "render_gl/engine_gl.h"
#include "tests/render_d3d8/dx81_fixture.h"
#include "tests/support/read_frame_gl.h"

#include <functional>

namespace
{
constexpr uint32_t GREY = 0xFF404040;
constexpr int HALF = DX_TEST_SIZE / 2;

class ScreenPixelTest : public CDX81Fixture
{
protected:
    // Captures a frame of a red top-left quarter and a blue bottom-right quarter over grey, then draws
    // the copy over a black frame, first whole and then at half its alpha.
    void CaptureAndFade(C3DEngine* engine, const ModuleDescriptor* module,
                        const std::function<CPixelFrame()>& readFrame, const char* renderer)
    {
        SCOPED_TRACE(renderer);
        m_World.m_p3DEngine = engine;
        P()->m_pWorld = &m_World;
        P()->m_aSelectedModules[MODULE_3D].m_pDescriptor = module;
        P()->m_dTimerFactor = 0.0;
        CScreenshot shot(P());
        ASSERT_EQ(shot.Load(0x2422), RESULT_OK);
        C3DObject* red = ::MakeScreenQuad(engine, 0, 0, HALF, HALF, 0xFFFF0000);
        C3DObject* blue = ::MakeScreenQuad(engine, HALF, HALF, HALF, HALF, 0xFF0000FF);

        P()->m_nClearColor = GREY;
        ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
        red->Draw();
        blue->Draw();
        shot.Capture(0, 0, 0, 0);
        engine->EndFrame();
        EXPECT_FLOAT_EQ(shot.m_fFadeRatio, 1.0f);

        P()->m_nClearColor = 0xFF000000;
        ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
        shot.Render();
        ExpectQuarters(readFrame(), 0xFF0000, 0x0000FF, 0x404040, "whole");
        engine->EndFrame();

        P()->m_dTimerFactor = 0.5 / SCREENSHOT_DEFAULT_FADE_SPEED;
        shot.Update();
        EXPECT_FLOAT_EQ(shot.m_fFadeRatio, 0.5f);
        ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
        shot.Render();
        ExpectQuarters(readFrame(), 0x7F0000, 0x00007F, 0x202020, "faded");
        engine->EndFrame();

        EXPECT_EQ(shot.Release(), RESULT_OK);
        engine->ReleaseObject(red);
        engine->ReleaseObject(blue);
        m_World.m_p3DEngine = nullptr;
    }

    static void ExpectQuarters(const CPixelFrame& frame, uint32_t red, uint32_t blue, uint32_t grey,
                               const char* stage)
    {
        SCOPED_TRACE(stage);
        const struct
        {
            int x, y;
            uint32_t colour;
        } probes[] = {
            {8, 8, red},
            {HALF - 4, HALF - 4, red},
            {HALF + 8, HALF + 8, blue},
            {120, 120, blue},
            {120, 8, grey},
            {8, 120, grey},
            {HALF + 4, HALF - 4, grey},
            {HALF - 4, HALF + 4, grey},
        };
        for (const auto& p : probes)
            EXPECT_TRUE(ColourNear(frame.At(p.x, p.y), p.colour, 6))
                << "at " << p.x << ", " << p.y << ": " << std::hex << frame.At(p.x, p.y);
    }

    CWorld m_World;
};

TEST_F(ScreenPixelTest, ACapturedFrameShowsAgainAndFadesInBothRenderers)
{
    ASSERT_EQ(LoadEngine(false), RESULT_OK);
    CaptureAndFade(
        Engine(), &RendererTable[2], [this] { return ReadFrame(); }, "Direct3D");
    ASSERT_EQ(Engine()->Release(), RESULT_OK);
    m_pEngine.reset();

    C3DEngineOpenGL12 openGL(P());
    ASSERT_EQ(openGL.Load(m_hWnd), RESULT_OK);
    PrepareCamera(&openGL);
    CaptureAndFade(
        &openGL, &RendererTable[4], [] { return ReadOpenGLFrame(DX_TEST_SIZE); }, "OpenGL");
    EXPECT_EQ(openGL.Release(), RESULT_OK);
}
} // namespace
