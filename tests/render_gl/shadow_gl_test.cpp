#include "render_gl/stencil_shadow_gl.h"

#include "tests/render_gl/gl_fixture.h"

#include <GL/glew.h>

namespace
{
// A wall at depth 200 across the view and, halfway to it, a square caster lit from behind the camera.
class ShadowGLTest : public CGLFixture
{
protected:
    void SetUp() override
    {
        CGLFixture::SetUp();
        P()->m_aLights[0].m_fPosZ = -1000.0f;
        m_pCaster = Make3DQuad(0x8, 0x400, 100.0f, 30.0f, 0xFFFFFFFF);
    }

    // The wall drawn with depth writes, then the caster's shadow of the value.
    C3DStencilShadow* DrawScene(uint32_t wallColour, uint32_t value)
    {
        C3DObject* wall = Make3DQuad(0x8, 0x18400, 200.0f, 100.0f, wallColour);
        BeginFrame(0xFF000000);
        wall->Draw();
        return MakeShadow(Engine(), m_pCaster, value);
    }

    C3DObject* m_pCaster = nullptr;
};

TEST_F(ShadowGLTest, ShadowDarkensTheWallBehindTheCasterOnly)
{
    const struct
    {
        const char* m_szName;
        uint32_t m_nValue;
        bool m_bLines;
        uint32_t m_nShadowed;
    } CASES[] = {
        {"half dark", 0x80000000u, false, 0x808080},
        {"top byte 0 is black", 0x00FFFFFFu, false, 0x000000},
        {"top byte 255 shows nothing", 0xFF000000u, false, 0xFFFFFF},
        {"counted filled while the scene is drawn as lines", 0x80000000u, true, 0x808080},
    };
    for (const auto& c : CASES)
    {
        C3DStencilShadow* shadow = DrawScene(0xFFFFFFFF, c.m_nValue);
        ASSERT_GT(shadow->GetCaster(0)->m_nSideCount, 0u);
        glPolygonMode(GL_FRONT_AND_BACK, c.m_bLines ? GL_LINE : GL_FILL);
        Engine()->Data()->m_States.Forget();
        shadow->Render(0);
        EXPECT_TRUE(ColourNear(Pixel(64, 64), c.m_nShadowed)) << c.m_szName;
        EXPECT_TRUE(ColourNear(Pixel(80, 50), c.m_nShadowed)) << c.m_szName;
        // Inside the caster's outline but beside its shadow on the wall, and far outside.
        EXPECT_EQ(Pixel(100, 64), 0xFFFFFFu) << c.m_szName;
        EXPECT_EQ(Pixel(3, 3), 0xFFFFFFu) << c.m_szName;

        // What the next object finds (the depth states reach the context with its draw).
        Engine()->Data()->m_States.Flush();
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLboolean writes = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        EXPECT_EQ(writes, GL_TRUE);
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        Engine()->ReleaseStencilShadow(shadow);
    }
}

TEST_F(ShadowGLTest, ConstructionLinesAreDrawnOnRequest)
{
    for (uint8_t show : {0, 1})
    {
        C3DStencilShadow* shadow = DrawScene(0xFF808080, 0x80000000u);
        shadow->m_bShowConstruct = show;
        glEnable(GL_LIGHT0);
        Engine()->Data()->m_States.Forget();
        shadow->Render(0);
        const CPixelFrame frame = ReadFrame();
        int white = 0;
        for (int y = 0; y < GL_TEST_SIZE; ++y)
            for (int x = 0; x < GL_TEST_SIZE; ++x)
                white += frame.At(x, y) == 0xFFFFFFu;
        EXPECT_EQ(white > 0, show == 1);
        EXPECT_EQ(glIsEnabled(GL_LIGHT0) == GL_TRUE, show == 0);
        Engine()->ReleaseStencilShadow(shadow);
    }
}

TEST_F(ShadowGLTest, NothingIsDarkenedWithoutAReceiver)
{
    // Every face of the volume passes the depth test: what is counted in is counted out again.
    C3DStencilShadow* shadow = MakeShadow(Engine(), m_pCaster, 0);
    BeginFrame(0xFFFFFFFF);
    shadow->Render(0);
    for (int x = 0; x < GL_TEST_SIZE; x += 8)
        EXPECT_EQ(Pixel(x, 64), 0xFFFFFFu) << x;
}

TEST_F(ShadowGLTest, LightFromTheSideCastsTheShadowBesideTheCaster)
{
    // Light far to the left: the shadow on the wall moves to the right of the caster's own outline.
    P()->m_aLights[0].m_fPosX = -1000.0f;
    P()->m_aLights[0].m_fPosZ = -1000.0f;
    C3DStencilShadow* shadow = DrawScene(0xFFFFFFFF, 0x00000000u);
    shadow->Render(0);
    // The caster (half 30 at depth 100) spans x 18 to 110; its shadow at depth 200 spans world x 70 to
    // 130: screen x from 118 on.
    EXPECT_EQ(Pixel(64, 64), 0xFFFFFFu);
    EXPECT_EQ(Pixel(30, 64), 0xFFFFFFu);
    EXPECT_EQ(Pixel(120, 64), 0x000000u);
}

TEST_F(ShadowGLTest, EmptyVolumesDrawNothing)
{
    C3DStencilShadow* shadow = Engine()->CreateStencilShadow(1, 0);
    BeginFrame(0xFF204060);
    EXPECT_EQ(shadow->Render(0), RESULT_OK);
    EXPECT_EQ(shadow->Render(5), RESULT_OK);
    EXPECT_EQ(Pixel(64, 64), 0x204060u);
}
} // namespace
