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

void ExpectQuarters(const CPixelFrame& frame, uint32_t red, uint32_t blue, uint32_t grey, const char* stage)
{
    SCOPED_TRACE(stage);
    const int size = frame.Size(), half = size / 2;
    const struct
    {
        int x, y;
        uint32_t colour;
    } probes[] = {
        {4, 4, red},
        {half - 3, half - 3, red},
        {half + 3, half + 3, blue},
        {size - 4, size - 4, blue},
        {size - 4, 4, grey},
        {4, size - 4, grey},
        {half + 3, half - 3, grey},
        {half - 3, half + 3, grey},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(ColourNear(frame.At(p.x, p.y), p.colour, 6))
            << "at " << p.x << ", " << p.y << ": " << std::hex << frame.At(p.x, p.y);
}

// Captures a frame of a red top-left quarter and a blue bottom-right quarter over grey, then draws the
// copy over a black frame, first whole and then at half its alpha.
void CaptureAndFade(C3DEngine* engine, CWorldPrivate* p, CWorld* world, const ModuleDescriptor* module,
                    const std::function<CPixelFrame()>& readFrame, uint16_t textureSize)
{
    world->m_p3DEngine = engine;
    p->m_pWorld = world;
    p->m_aSelectedModules[MODULE_3D].m_pDescriptor = module;
    p->m_dTimerFactor = 0.0;
    const float half = p->m_nRealWidth / 2.0f;
    CScreenshot shot(p);
    ASSERT_EQ(shot.Load(0x2422), RESULT_OK);
    EXPECT_EQ(shot.m_pTexture->m_nWidth, textureSize);
    C3DObject* red = ::MakeScreenQuad(engine, 0, 0, half, half, 0xFFFF0000);
    C3DObject* blue = ::MakeScreenQuad(engine, half, half, half, half, 0xFF0000FF);

    p->m_nClearColor = GREY;
    ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
    red->Draw();
    blue->Draw();
    shot.Capture(0, 0, 0, 0);
    engine->EndFrame();
    EXPECT_FLOAT_EQ(shot.m_fFadeRatio, 1.0f);

    p->m_nClearColor = 0xFF000000;
    ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
    shot.Render();
    ExpectQuarters(readFrame(), 0xFF0000, 0x0000FF, 0x404040, "whole");
    engine->EndFrame();

    p->m_dTimerFactor = 0.5 / SCREENSHOT_DEFAULT_FADE_SPEED;
    shot.Update();
    EXPECT_FLOAT_EQ(shot.m_fFadeRatio, 0.5f);
    ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
    shot.Render();
    ExpectQuarters(readFrame(), 0x7F0000, 0x00007F, 0x202020, "faded");
    engine->EndFrame();

    EXPECT_EQ(shot.Release(), RESULT_OK);
    engine->ReleaseObject(red);
    engine->ReleaseObject(blue);
    world->m_p3DEngine = nullptr;
}

class ScreenPixelTest : public CDX81Fixture
{
protected:
    CWorld m_World;
};

TEST_F(ScreenPixelTest, ACapturedFrameShowsAgainAndFadesInBothRenderers)
{
    ASSERT_EQ(LoadEngine(false), RESULT_OK);
    {
        SCOPED_TRACE("Direct3D");
        CaptureAndFade(
            Engine(), P(), &m_World, &RendererTable[2], [this] { return ReadFrame(); }, DX_TEST_SIZE);
    }
    ASSERT_EQ(Engine()->Release(), RESULT_OK);
    m_pEngine.reset();

    C3DEngineOpenGL12 openGL(P());
    ASSERT_EQ(openGL.Load(m_hWnd), RESULT_OK);
    PrepareCamera(&openGL);
    SCOPED_TRACE("OpenGL");
    CaptureAndFade(
        &openGL, P(), &m_World, &RendererTable[4], [] { return ReadOpenGLFrame(DX_TEST_SIZE); },
        DX_TEST_SIZE);
    EXPECT_EQ(openGL.Release(), RESULT_OK);
}

// A window whose sides are no power of two: OpenGL copies into a larger texture and shows its share.
constexpr int ODD_SIZE = 100;

class ScreenPixelOddSizeTest : public CRenderFixture<C3DEngineOpenGL12, ODD_SIZE>
{
protected:
    CWorld m_World;
};

TEST_F(ScreenPixelOddSizeTest, OpenGLShowsThePowerOfTwoCopysShareOfTheFrame)
{
    OpenWindow(u"ScreenOddSizeWindow", WS_VISIBLE);
    ShowWindow(m_hWnd, SW_SHOW);
    ASSERT_EQ(LoadEngine(), RESULT_OK);
    CaptureAndFade(
        Engine(), P(), &m_World, &RendererTable[4], [] { return ReadOpenGLFrame(ODD_SIZE); }, 128);
}
} // namespace
