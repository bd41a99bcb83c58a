/*
 * Checks how the OpenGL engine starts, stops and hands the world's settings to the context. Most
 * tests write into the world's private block, call one engine or camera method and read the result
 * back from OpenGL itself. Switches, depth states and the projection are held in m_States until a
 * draw, so those tests call Flush before they ask the context. The tests without the fixture need
 * no window: they call plain functions, or build an engine that is never successfully loaded.
 */
#include "render_gl/engine_gl.h"

#include "engine3d/camera.h"
#include "render_gl/gl_probe.h"
#include "render_gl/index_gl.h"
#include "render_gl/object_gl_kinds.h"
#include "render_gl/palette_gl.h"
#include "render_gl/render_gl_module.h"
#include "tests/render_gl/gl_fixture.h"

#include <GL/glew.h>

#include <cmath>

namespace
{
using EngineGLTest = CGLFixture;

TEST(OpenGLProbeTest, VersionStringsDecideThePointParameters)
{
    // The major number decides first, so 2.1 passes although its minor number is below 4. Text
    // after the numbers is ignored. A version without a minor number, a text without any number
    // and a null pointer all count as older than 1.4.
    const struct
    {
        const char* m_szVersion;
        bool m_bVersion14;
    } CASES[] = {{"1.3.1", false},       {"1.4.0", true},
                 {"2.1 Mesa 7.0", true}, {"4.5 (Compatibility Profile) Mesa 22.3.6", true},
                 {"1.2", false},         {"1", false},
                 {"Mesa", false},        {nullptr, false}};
    for (const auto& c : CASES)
        EXPECT_EQ(IsOpenGL14(c.m_szVersion), c.m_bVersion14) << (c.m_szVersion ? c.m_szVersion : "null");
    // The name is looked up in a list separated by spaces, here between two neighbours, so a match
    // must not depend on being first or last.
    EXPECT_TRUE(HasExtensionName("GL_EXT_a GL_ARB_multitexture GL_EXT_b", "GL_ARB_multitexture"));
    EXPECT_FALSE(HasExtensionName("GL_EXT_a GL_EXT_b", "GL_ARB_multitexture"));
}

TEST(OpenGLModuleTest, CatalogueRowAndFactory)
{
    const ModuleDescriptor* row = RendererModuleDescriptorOpenGL();
    EXPECT_EQ(row->m_nId, 4u);
    EXPECT_EQ(std::u16string(row->m_szCode), u"GL");
    EXPECT_EQ(std::u16string(row->m_szName), u"OpenGL 1.2");
    EXPECT_EQ(row->m_nVersion, 0x10000u);
    EXPECT_EQ(row->m_nMask, 0x01000010u);

    // No window is opened for this world: the factory only constructs the engine, and the context
    // is a matter for Load.
    CRenderWorld world(GL_TEST_SIZE, GL_TEST_SIZE);
    CBaseObject* engine = CreateRendererOpenGL(world.Private());
    ASSERT_NE(engine, nullptr);
    // The block is published at construction and withdrawn at destruction.
    EXPECT_NE(world.Private()->m_pRendererData, nullptr);
    // The engine is deleted through its base class, and its own destructor still has to run, since
    // that is what clears the pointer in the world.
    delete engine;
    EXPECT_EQ(world.Private()->m_pRendererData, nullptr);
}

TEST(OpenGLPaletteTest, EntriesSpreadTheChannelsOrNameTheFirstColours)
{
    // The format packs 3 bits of red at bit 0, 3 of green at bit 3 and 2 of blue at bit 6. Each of
    // the 256 entries is its own index taken apart that way, with every channel stretched to 0 to
    // 255. Index 0x07 has red at 7 of 7 and nothing else, and 0x40 has blue at 1 of 3.
    PIXELFORMATDESCRIPTOR rgb = {};
    rgb.iPixelType = PFD_TYPE_RGBA;
    rgb.cColorBits = 8;
    rgb.cRedBits = 3;
    rgb.cRedShift = 0;
    rgb.cGreenBits = 3;
    rgb.cGreenShift = 3;
    rgb.cBlueBits = 2;
    rgb.cBlueShift = 6;
    // A format with colour channels needs no system entries, so the second argument may be empty.
    const std::vector<PALETTEENTRY> spread = BuildLogicalPalette(rgb, {});
    ASSERT_EQ(spread.size(), 256u);
    EXPECT_EQ(spread[0xFF].peRed, 255);
    EXPECT_EQ(spread[0xFF].peBlue, 255);
    EXPECT_EQ(spread[0x07].peRed, 255);
    EXPECT_EQ(spread[0x07].peGreen, 0);
    EXPECT_EQ(spread[0x40].peBlue, 85); // 1 of 3 steps

    PIXELFORMATDESCRIPTOR indexed = {};
    indexed.iPixelType = PFD_TYPE_COLORINDEX;
    indexed.cColorBits = 4;
    // The system entries are filled with 7, a value that the named colours do not use, so an entry
    // that was taken over can be told from one that was replaced.
    const std::vector<PALETTEENTRY> system(16, PALETTEENTRY{7, 7, 7, 0});
    const std::vector<PALETTEENTRY> named = BuildLogicalPalette(indexed, system);
    ASSERT_EQ(named.size(), 16u);
    EXPECT_EQ(named[1].peRed, 255);
    // The flag keeps Windows from mapping the entry onto a colour that is already in the system
    // palette.
    EXPECT_EQ(named[1].peFlags, PC_NOCOLLAPSE);
    EXPECT_EQ(named[3].peBlue, 255);
    EXPECT_EQ(named[4].peRed, 7); // the system's from here on
}

TEST_F(EngineGLTest, LoadPublishesTheContextAndTheLimits)
{
    const C3DEngineOpenGL12Data* data = Engine()->Data();
    // The world and the engine share one data block, so both have to give the same address.
    EXPECT_EQ(P()->m_pRendererData, data);
    EXPECT_EQ(data->m_hWnd, m_hWnd);
    EXPECT_NE(data->m_hDC, nullptr);
    EXPECT_NE(data->m_hRC, nullptr);
    EXPECT_EQ(data->m_hPalette, nullptr);
    // The current context belongs to a thread, so this holds on the thread that loaded the engine.
    EXPECT_EQ(wglGetCurrentContext(), data->m_hRC);
    EXPECT_EQ(data->m_bVersion14, 1);
    EXPECT_EQ(data->m_bMultitexture, 1);
    EXPECT_TRUE(data->m_Extensions.m_bShaderObjects);
    EXPECT_GE(P()->m_nMaxTextureWidth, 1024u);
    EXPECT_EQ(P()->m_nMaxTextureWidth, P()->m_nMaxTextureHeight);
    EXPECT_NE(Engine()->GetCamera(), nullptr);
    EXPECT_EQ(Engine()->CheckStencilShadowSupport(), RESULT_OK);
}

TEST_F(EngineGLTest, VSyncFlagSetsTheSwapIntervalOnLoadAndOnANewDisplayMode)
{
    // The extension returns false when the interval is refused. The test is then skipped, because
    // the checks below could not tell a refusal from an engine that ignored the flag.
    if (!wglSwapIntervalEXT(1))
        GTEST_SKIP() << "this display cannot wait for its refresh";
    for (const uint8_t vsync : {0, 1})
    {
        // Load applies the flag, so the engine is released, the flag changed and the engine loaded
        // again.
        ASSERT_EQ(Engine()->Release(), RESULT_OK);
        P()->m_bVSync = vsync;
        ASSERT_EQ(LoadEngine(), RESULT_OK);
        EXPECT_EQ(wglGetSwapIntervalEXT(), vsync) << "load";

        // The opposite interval is set behind the engine's back: 1 when the flag is 0, and 0 when
        // it is 1. The last check can then pass only if SetDisplayMode applies the flag itself.
        wglSwapIntervalEXT(1 - vsync);
        ASSERT_EQ(Engine()->ReleaseDisplayMode(0), RESULT_OK);
        ASSERT_EQ(Engine()->SetDisplayMode(m_hWnd, GL_TEST_SIZE, GL_TEST_SIZE, 0, 32, 1), RESULT_OK);
        EXPECT_EQ(wglGetSwapIntervalEXT(), vsync) << "display mode";
    }
}

TEST_F(EngineGLTest, ReleaseGivesTheContextBackAndClearsItsHandles)
{
    EXPECT_EQ(Engine()->Release(), RESULT_OK);
    // The data block outlives Release, which clears its handles, so it can still be read here.
    const C3DEngineOpenGL12Data* data = Engine()->Data();
    EXPECT_EQ(data->m_hRC, nullptr);
    EXPECT_EQ(data->m_hDC, nullptr);
    EXPECT_EQ(Engine()->GetCamera(), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // A second release finds nothing left to give back.
    EXPECT_EQ(Engine()->Release(), RESULT_OK);
}

TEST(OpenGLEngineLoadTest, WithoutAWindowTheEngineDoesNotLoad)
{
    CRenderWorld world(GL_TEST_SIZE, GL_TEST_SIZE);
    C3DEngineOpenGL12 engine(world.Private());
    // The return value says only that loading failed. The reason, a missing window, is left in the
    // world's last error.
    EXPECT_EQ(engine.Load(nullptr), RESULT_FAIL);
    EXPECT_EQ(world.Private()->m_nLastError, RESULT_MISSING);
    // Release must also cope with an engine whose Load never got as far as a context.
    EXPECT_EQ(engine.Release(), RESULT_OK);
}

TEST_F(EngineGLTest, ClearFillsTheFrameAndRestoresTheDepthState)
{
    // The frame starts from the wrong depth states on purpose. OpenGL's clear obeys the depth
    // write mask, so with writes off the old depths would survive, and BeginFrame has to turn them
    // on itself.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    BeginFrame(0xFF336699);
    // Two opposite corners and the centre show that the clear reaches the whole frame. The
    // colour's top byte is alpha and is not part of what Pixel returns.
    for (const auto& point : {std::make_pair(0, 0), std::make_pair(64, 64), std::make_pair(127, 127)})
        EXPECT_EQ(Pixel(point.first, point.second), 0x336699u);
    // The depth test and function reach the context with the next draw.
    Engine()->Data()->m_States.Flush();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint function = 0;
    GLboolean writes = GL_FALSE;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_EQ(function, GL_LESS);
    EXPECT_EQ(writes, GL_TRUE);
    EXPECT_EQ(Engine()->EndFrame(), RESULT_OK);
}

TEST_F(EngineGLTest, FactoriesChooseTheKindByTheFirstVertexBit)
{
    const struct
    {
        // The lowest vertex bit that is set decides. 0x12 holds 0x2 and 0x10 and takes the lit
        // layout of 0x2, 0x1C starts at 0x4, and 0x18 at 0x8. The index bits do not count, so
        // 0x8000 alone names no vertex format and is refused.
        uint32_t m_nFormat;
        const C3DVertexLayout* m_pLayout;
    } CASES[] = {{0x28010, &VERTEX_LAYOUT_COLOR_TEX},
                 {0x8010, &VERTEX_LAYOUT_COLOR_TEX},
                 {0x12, &VERTEX_LAYOUT_LIT_TEX},
                 {0x6, &VERTEX_LAYOUT_LIT_TEX},
                 {0x1C, &VERTEX_LAYOUT_LIT_MULTI_TEX},
                 {0x18, &VERTEX_LAYOUT_COLOR},
                 {0x8000, nullptr}};
    for (const auto& c : CASES)
    {
        P()->m_nLastError = RESULT_OK;
        C3DObject* object = Engine()->CreateObject(c.m_nFormat, 0);
        // A dynamic_cast of a null pointer gives null, so this may stand before the check for the
        // refused format.
        const auto* kind = dynamic_cast<C3DObjectVerticesOpenGL12*>(object);
        if (c.m_pLayout == nullptr)
        {
            EXPECT_EQ(object, nullptr);
            EXPECT_EQ(P()->m_nLastError, RESULT_BAD_FORMAT);
            continue;
        }
        ASSERT_NE(kind, nullptr) << std::hex << c.m_nFormat;
        // Layouts are compared by address: objects of the same kind share one constant layout.
        EXPECT_EQ(&kind->GetLayout(), c.m_pLayout) << std::hex << c.m_nFormat;
        EXPECT_EQ(Engine()->ReleaseObject(object), RESULT_OK);
    }
    EXPECT_NE(dynamic_cast<C3DObjectColorTexOpenGL12*>(Engine()->CreateObject(0x28010, 0x20C29)), nullptr);

    P()->m_nLastError = RESULT_OK;
    // An unknown index kind gives null but leaves the last error alone, unlike a bad vertex
    // format. A caller has to check the pointer.
    EXPECT_EQ(Engine()->CreateObjectIndex(4, 3), nullptr);
    EXPECT_EQ(P()->m_nLastError, RESULT_OK);
    EXPECT_NE(dynamic_cast<C3DObjectIndex16OpenGL12*>(Engine()->CreateObjectIndex(4, INDEX_KIND_16)),
              nullptr);
    EXPECT_NE(dynamic_cast<C3DObjectIndex32OpenGL12*>(Engine()->CreateObjectIndex(4, INDEX_KIND_32)),
              nullptr);
}

TEST_F(EngineGLTest, SetLightWritesTheDirectionAndTheOpenGLLight)
{
    // OpenGL multiplies a light's position by the modelview matrix that is current when it is set.
    // Under the identity, the values read back are the ones that SetLight passed on.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const struct
    {
        // Type 0 is a direction, made from the position scaled to length 1: (3, 0, 4) has length 5
        // and becomes (0.6, 0, 0.8) with w = 0. A zero position stays zero and is not divided by
        // its length. Type 1 is a point, passed on unchanged with w = 1, and its direction is
        // cleared.
        uint8_t m_bEnable;
        uint32_t m_nType;
        float m_afPosition[3];
        float m_afDirection[3];
        float m_afGLPosition[4];
    } CASES[] = {
        {1, 0, {3, 0, 4}, {0.6f, 0, 0.8f}, {0.6f, 0, 0.8f, 0}},
        {1, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}},
        {1, 1, {5, 6, 7}, {0, 0, 0}, {5, 6, 7, 1}},
    };
    for (const auto& c : CASES)
    {
        LightRecord& light = P()->m_aLights[1];
        light = LightRecord{};
        light.m_bEnable = c.m_bEnable;
        light.m_nType = c.m_nType;
        light.m_fPosX = c.m_afPosition[0];
        light.m_fPosY = c.m_afPosition[1];
        light.m_fPosZ = c.m_afPosition[2];
        // The 9s stand where SetLight writes the direction. The rows that expect zeros show that
        // it really wrote them.
        light.m_afReserved[0] = light.m_afReserved[1] = light.m_afReserved[2] = 9.0f;
        light.m_fDiffuse = 0.5f;
        ASSERT_EQ(Engine()->SetLight(1), RESULT_OK);
        // The switch reaches the context with the next draw.
        Engine()->Data()->m_States.Flush();
        EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
        GLfloat position[4] = {};
        GLfloat diffuse[4] = {};
        glGetLightfv(GL_LIGHT1, GL_POSITION, position);
        glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(light.m_afReserved[i], c.m_afDirection[i], 1e-6);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(position[i], c.m_afGLPosition[i], 1e-6);
        EXPECT_FLOAT_EQ(diffuse[0], 0.5f);
        EXPECT_FLOAT_EQ(diffuse[3], 1.0f);
    }
    // A disabled light is only switched off.
    P()->m_aLights[1].m_bEnable = 0;
    // Here the 9 has to survive, since a disabled light gets no new direction.
    P()->m_aLights[1].m_afReserved[0] = 9.0f;
    EXPECT_EQ(Engine()->SetLight(1), RESULT_OK);
    Engine()->Data()->m_States.Flush();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_EQ(P()->m_aLights[1].m_afReserved[0], 9.0f);
    // Index 2 is refused by the return value.
    EXPECT_EQ(Engine()->SetLight(2), RESULT_FAIL);
}

TEST_F(EngineGLTest, PointSpritesAndFogTakeTheWorldSettings)
{
    P()->m_fPointSpriteMinSize = 2.0f;
    P()->m_fPointSpriteMaxSize = 40.0f;
    P()->m_fPointSpriteAttenuation0 = 1.0f;
    P()->m_fPointSpriteAttenuation2 = 0.5f;
    // The fog colour is packed as alpha, red, green, blue: 0x80FF0000 gives a red of 1.0 and an
    // alpha of 128 / 255, about 0.502.
    P()->m_Fog.m_nColor = 0x80FF0000;
    P()->m_Fog.m_fStart = 10.0f;
    P()->m_Fog.m_fEnd = 90.0f;
    EXPECT_EQ(Engine()->PointSpriteInit(), RESULT_OK);
    EXPECT_EQ(Engine()->FogingInit(), RESULT_OK);
    GLfloat value = 0;
    GLfloat attenuation[3] = {};
    GLfloat colour[4] = {};
    glGetFloatv(GL_POINT_SIZE_MAX, &value);
    EXPECT_FLOAT_EQ(value, 40.0f);
    // The three factors are the constant, the linear and the quadratic one, so the world's
    // Attenuation2 arrives at place 2.
    glGetFloatv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
    EXPECT_FLOAT_EQ(attenuation[2], 0.5f);
    glGetFloatv(GL_FOG_END, &value);
    EXPECT_FLOAT_EQ(value, 90.0f);
    glGetFloatv(GL_FOG_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_NEAR(colour[3], 128.0f / 255.0f, 1e-6);

    // Below OpenGL 1.4 the point sizes stay as they are.
    Engine()->Data()->m_bVersion14 = 0;
    // The new limit of 10 must not reach the context: PointSpriteInit leaves the point parameters
    // alone while the version flag is 0, and the 40 set before remains.
    P()->m_fPointSpriteMaxSize = 10.0f;
    Engine()->PointSpriteInit();
    glGetFloatv(GL_POINT_SIZE_MAX, &value);
    EXPECT_FLOAT_EQ(value, 40.0f);
}

TEST_F(EngineGLTest, ScissorBoxCountsFromTheBottom)
{
    C3DCamera* camera = Engine()->GetCamera();
    // The camera counts y from the top, while OpenGL wants the box's lower edge counted from the
    // bottom. A top of 20 and a height of 40 end at 60, so the lower edge is at 128 - 60 = 68.
    EXPECT_EQ(camera->SetScissor(10, 20, 30, 40), RESULT_OK);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    EXPECT_EQ(box[1], GL_TEST_SIZE - 20 - 40);
    EXPECT_EQ(box[2], 30);
    EXPECT_EQ(box[3], 40);
    // The switch reaches the context with the next draw or clear.
    Engine()->Data()->m_States.Flush();
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // A window at half the virtual size takes the box in its own pixels.
    P()->m_nRealWidth = P()->m_nRealHeight = GL_TEST_SIZE / 2;
    // The scale applies to the box and the real height to the flip, so they have to change
    // together. The box becomes 5, 15 and 20 for x, width and height, and its lower edge is 64 -
    // (20 + 40) * 0.5 = 34.
    P()->m_fScaleX = P()->m_fScaleY = 0.5f;
    camera->SetScissor(10, 20, 30, 40);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 5);
    EXPECT_EQ(box[1], GL_TEST_SIZE / 2 - 30);
    EXPECT_EQ(box[2], 15);
    EXPECT_EQ(box[3], 20);
    camera->DisableScissor();
    Engine()->Data()->m_States.Flush();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    // The 3D projection is the world's matrix, loaded unchanged at the next draw, and stays in the
    // projection mode.
    camera->Set2DProjection();
    // The 2D projection set just before makes this a real change, so the matrix read below has to
    // be loaded again and cannot be left over.
    camera->Set3DProjection();
    Engine()->Data()->m_States.Flush();
    GLfloat projection[16] = {};
    GLint mode = 0;
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projection[i], P()->m_mPerspective[i]);
}
} // namespace
