// The screenshot's texture, quad and fade on the recording 3D module, made through the world's maker.
#include "core/module_registry.h"
#include "core/param_text.h"
#include "engine3d/camera.h"
#include "engine3d/texture.h"
#include "present/screen_managers.h"
#include "present/screenshot.h"
#include "tools/engine3d_recording/object_recording.h"
#include "tools/engine3d_recording/recording_world.h"
#include "tests/support/stub_game_world.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The renderer rows: OpenGL needs power-of-two textures, Direct3D 8.1 does not.
const ModuleDescriptor* const OPENGL = &RendererTable[4];
// Both rows are picked by position, so a change to the order of RendererTable has to be followed
// here.
const ModuleDescriptor* const DIRECT3D = &RendererTable[2];

// Joins two worlds: the recording world provides the engine and the private block, the stub world
// holds the screenshot manager under test. The destructor undoes the exchange before the members
// are destroyed.
class ScreenshotTest : public ::testing::Test
{
protected:
    ScreenshotTest()
    {
        // The recording world's block serves the managed world's managers.
        m_World.m_p3DEngine = m_Recording.Engine();
        // The link is needed in both directions: code that starts from the block must reach the
        // stub world, and the stub world must reach the block.
        P()->m_pWorld = &m_World;
        RegisterScreenManagers(&m_World);
        // The stub world's own block is kept so that it can be put back before that world is
        // destroyed.
        m_SavedBlock = m_World.m_pPrivate;
        m_World.m_pPrivate = P();
    }
    ~ScreenshotTest() override
    {
        // The screenshot goes first, while the engine that made its texture and quad is still
        // attached to the world.
        ReleaseManager(m_World.m_pScreenshot);
        m_World.m_pPrivate = m_SavedBlock;
        m_World.m_p3DEngine = nullptr;
    }

    CWorldPrivate* P() { return m_Recording.Private(); }
    // Gives null when there is no quad, which Load checks for; the screenshot itself must exist.
    C3DObjectRecording* Quad() { return dynamic_cast<C3DObjectRecording*>(Shot()->m_pQuad); }
    CScreenshot* Shot() { return m_World.m_pScreenshot; }

    // Module, window size and orientation shape the texture and the quad, so they are set before
    // the screenshot is made. A test may call this again to rebuild with other values. A failed
    // assertion leaves only this helper, and the calling test goes on.
    void Load(const ModuleDescriptor* module, uint16_t width, uint16_t height, uint32_t orientation = 1)
    {
        P()->m_aSelectedModules[MODULE_3D].m_pDescriptor = module;
        P()->m_nRealWidth = width;
        P()->m_nRealHeight = height;
        m_Recording.Engine()->GetCamera()->SetOrientation(orientation);
        ASSERT_EQ(m_World.LoadScreenshot(), RESULT_OK);
        ASSERT_NE(Shot(), nullptr);
        ASSERT_NE(Quad(), nullptr);
    }

    // The recorded draws of the quad: subset and object colour.
    std::vector<C3DRecordEvent> Draws()
    {
        return m_Recording.Engine()->m_Log.OfKind(C3DRecordKind::DrawSubset);
    }

    CRecordingWorld m_Recording;
    CStubGameWorld m_World;
    CWorldPrivate* m_SavedBlock = nullptr;
};

// Vertices are numbered through the whole quad object: vertex 4s + c is corner c of subset s, so
// 12 is the first corner of subset 3.
void ExpectCorner(C3DObjectRecording* quad, uint32_t vertex, float x, float y, float u, float v)
{
    const C3DRecordingVertex& r = quad->m_aVertices[vertex];
    EXPECT_FLOAT_EQ(r.m_vPosition[0], x) << "vertex " << vertex;
    EXPECT_FLOAT_EQ(r.m_vPosition[1], y) << "vertex " << vertex;
    EXPECT_FLOAT_EQ(r.m_vUV[0], u) << "vertex " << vertex;
    EXPECT_FLOAT_EQ(r.m_vUV[1], v) << "vertex " << vertex;
}

// OpenGL rounds each side up to a power of two, 1000 x 700 to 1024 x 1024, and leaves 512 x 256 as
// it is. Direct3D, and no module at all, keep the window's size.
TEST_F(ScreenshotTest, TextureSizeAndCoordinatesFollowTheModule)
{
    const struct
    {
        const ModuleDescriptor* m_pModule;
        uint16_t m_nWidth, m_nHeight;
        uint16_t m_nTextureWidth, m_nTextureHeight;
    } CASES[] = {
        {OPENGL, 1000, 700, 1024, 1024},
        {OPENGL, 512, 256, 512, 256},
        {DIRECT3D, 1000, 700, 1000, 700},
        {nullptr, 640, 480, 640, 480},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.m_nWidth);
        Load(c.m_pModule, c.m_nWidth, c.m_nHeight);
        EXPECT_EQ(Shot()->m_pTexture->m_nWidth, c.m_nTextureWidth);
        EXPECT_EQ(Shot()->m_pTexture->m_nHeight, c.m_nTextureHeight);
        EXPECT_EQ(Shot()->m_pTexture->m_nBitsPerPixel, 24);
        // The share of the texture the picture fills. For 1000 x 700 in 1024 x 1024, a is 0.977
        // and b is 0.316: the picture lies at the high end of v, from b to 1. Without rounding a
        // is 1 and b is 0.
        const float a = static_cast<float>(c.m_nWidth) / c.m_nTextureWidth;
        const float b = 1.0f - static_cast<float>(c.m_nHeight) / c.m_nTextureHeight;
        // Subset 0 over the 800 x 600 virtual screen, centred.
        ExpectCorner(Quad(), 0, -400, -300, 0, b);
        ExpectCorner(Quad(), 1, 400, -300, a, b);
        ExpectCorner(Quad(), 2, -400, 300, 0, 1);
        ExpectCorner(Quad(), 3, 400, 300, a, 1);
        // The corners are relative to the middle, so moving the quad by half the virtual screen
        // makes it run from (0, 0) to (800, 600).
        EXPECT_FLOAT_EQ(Quad()->GetMatrix()[12], 400.0f);
        EXPECT_FLOAT_EQ(Quad()->GetMatrix()[13], 300.0f);
    }
}

TEST_F(ScreenshotTest, EachOrientationDrawsItsOwnSubset)
{
    // 1000 x 700 on OpenGL: a = 1000/1024, b = 1 - 700/1024; portrait a' = 700/1024, b' = 1 - 1000/1024.
    const float a = 1000.0f / 1024, b = 1.0f - 700.0f / 1024;
    Load(OPENGL, 1000, 700);
    // The first corner takes the coordinates that subset 0 gives to its last one, which turns the
    // picture by 180 degrees.
    ExpectCorner(Quad(), 4, -400, -300, a, 1);  // the half turn
    ExpectCorner(Quad(), 12, -300, -400, a, b); // a quarter turn: the sides exchanged
    ExpectCorner(Quad(), 15, 300, 400, 0, 1);

    const float ap = 700.0f / 1024, bp = 1.0f - 1000.0f / 1024;
    // Loading under orientation 3 exchanges the sides: subset 0 is now 600 x 800, and the quarter
    // turns, subsets 2 and 3, are 800 x 600. The shares follow, with ap = 0.684 and bp = 0.023.
    Load(OPENGL, 1000, 700, 3);
    ExpectCorner(Quad(), 0, -300, -400, 0, 1);
    ExpectCorner(Quad(), 3, 300, 400, ap, bp);
    ExpectCorner(Quad(), 8, -400, -300, 0, 1);
    ExpectCorner(Quad(), 13, 400, -300, ap, 1);

    // Indexed by orientation less one. The last two are crossed: orientation 3 draws subset 3 and
    // orientation 4 draws subset 2.
    const uint32_t SUBSETS[] = {0, 1, 3, 2};
    for (uint32_t orientation = 1; orientation <= 4; ++orientation)
    {
        m_Recording.Engine()->GetCamera()->SetOrientation(orientation);
        m_Recording.Engine()->m_Log.Clear();
        // Draws without a capture before it, unlike Render, which shows nothing until a capture
        // has started the fade.
        Shot()->RenderWithAlpha(255);
        ASSERT_EQ(Draws().size(), 1u) << orientation;
        EXPECT_EQ(Draws()[0].m_nSubset, SUBSETS[orientation - 1]) << orientation;
        EXPECT_EQ(Draws()[0].m_apTextures[0], Shot()->m_pTexture);
    }
}

TEST_F(ScreenshotTest, CaptureStartsAFadeThatRunsDownWithTheTimer)
{
    Load(DIRECT3D, 800, 600);
    EXPECT_FLOAT_EQ(Shot()->m_fFadeSpeed, SCREENSHOT_DEFAULT_FADE_SPEED);
    Shot()->Render();
    EXPECT_TRUE(Draws().empty()) << "nothing before a capture";

    Shot()->Capture(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(Shot()->m_fFadeRatio, 1.0f);
    P()->m_dTimerFactor = 1.0; // 30 frames a second
    int frames = 0;
    // The limit of 100 ends the loop if the ratio stops falling, so a mistake fails the count
    // below instead of hanging the test.
    while (Shot()->m_fFadeRatio > 0.0f && frames < 100)
    {
        Shot()->Update();
        ++frames;
    }
    // Each update takes the timer factor times the fade speed off the ratio, so 14 frames at
    // factor 1 hold only for a default speed from 1/14 up to just under 1/13.
    EXPECT_EQ(frames, 14);
    // An exact comparison: the last step overshoots or meets zero, and the ratio must stop there
    // and not go negative.
    EXPECT_EQ(Shot()->m_fFadeRatio, 0.0f);

    Shot()->m_fFadeRatio = 0.5f;
    Shot()->Render();
    ASSERT_EQ(Draws().size(), 1u);
    // The alpha is the top byte of the colour: 0.5 x 255 = 127.5, cut down to 127.
    EXPECT_EQ(Draws()[0].m_nColor >> 24, 127u);
}

TEST_F(ScreenshotTest, ANewWindowSizeRebuildsAtTheNextCapture)
{
    const std::string settings = "[TEXTURES]\r\nSCREENSHOT_FADE_RATIO_SPEED = 0.5\r\n";
    CParamText reader(settings.data(), static_cast<uint32_t>(settings.size()));
    // Set before Load, which reads the fade speed from it. The reader is local to this test, so
    // the pointer is cleared again at the end, before the fixture's destructor runs.
    P()->m_pParamPath = &reader;
    Load(OPENGL, 800, 600);
    EXPECT_FLOAT_EQ(Shot()->m_fFadeSpeed, 0.5f);
    EXPECT_EQ(Shot()->m_nLoadParameter, m_World.m_nStorageFlags);
    EXPECT_EQ(Shot()->m_pTexture->m_nWidth, 1024);

    P()->m_nRealWidth = 1200;
    P()->m_nRealHeight = 300;
    // The new size takes effect here: the capture sees that the window no longer matches and
    // builds texture and quad again. 1200 x 300 rounds up to 2048 x 512.
    Shot()->Capture(0, 0, 0, 0);
    EXPECT_EQ(Shot()->m_nCapturedWidth, 1200);
    EXPECT_EQ(Shot()->m_pTexture->m_nWidth, 2048);
    EXPECT_EQ(Shot()->m_pTexture->m_nHeight, 512);
    EXPECT_FLOAT_EQ(Quad()->m_aVertices[1].m_vUV[0], 1200.0f / 2048);
    EXPECT_EQ(m_Recording.Engine()->m_Counters.m_nObjects, 1) << "the old quad went back";
    EXPECT_EQ(m_Recording.Engine()->m_Counters.m_nTextures, 1) << "the old texture went back";
    P()->m_pParamPath = nullptr;
}

// The old texture and quad are given up before the rebuild fails, so the screenshot ends up empty,
// with no fade running.
TEST_F(ScreenshotTest, AFailedRebuildLeavesNothingToCaptureOrDraw)
{
    Load(DIRECT3D, 800, 600);
    P()->m_nRealWidth = 0; // minimised: no picture to keep
    Shot()->Capture(0, 0, 0, 0);
    EXPECT_EQ(Shot()->m_pTexture, nullptr);
    EXPECT_EQ(Shot()->m_pQuad, nullptr);
    EXPECT_EQ(Shot()->m_fFadeRatio, 0.0f);
    // Asks for a draw directly, past the fade ratio, to show that a missing quad is tolerated.
    Shot()->RenderWithAlpha(255);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(m_Recording.Engine()->m_Counters.m_nTextures, 0);
}

// Goes through the whole table, so a renderer added later counts as not needing powers of two
// until its code is listed here.
TEST(ScreenshotModules, PowerOfTwoMasks)
{
    for (uint32_t i = 0; i < RENDERER_TABLE_SIZE; ++i)
    {
        const std::u16string code = RendererTable[i].m_szCode;
        const bool expected = code == u"GL" || code == u"GLES" || code == u"PSGL" || code == u"PSPGU";
        EXPECT_EQ(ModuleNeedsPowerOfTwo(RendererTable[i].m_nMask), expected) << i;
    }
}
} // namespace
