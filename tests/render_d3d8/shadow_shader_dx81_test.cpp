// Stencil shadows and pixel shaders drawn through the Direct3D renderer.
#include "render_d3d8/shader_dx81.h"
#include "render_d3d8/stencil_shadow_dx81.h"
#include "tests/render_d3d8/dx81_fixture.h"

namespace
{
// A wall at depth 200 across the view and, halfway to it, a square caster lit from behind the camera.
class ShadowDX81Test : public CDX81Fixture
{
protected:
    void SetUp() override
    {
        CDX81Fixture::SetUp();
        ASSERT_EQ(LoadEngine(false), RESULT_OK);
        // Negative z is behind the camera, so the shadow falls away from the viewer onto the wall.
        P()->m_aLights[0].m_fPosZ = -1000.0f;
        m_pCaster = Make3DQuad(100.0f, 30.0f, 0x20000);
    }

    // A square of two listed triangles at depth z facing the camera, coloured by the object colour.
    C3DObject* Make3DQuad(float z, float half, uint32_t renderFlags)
    {
        // The qualified call is needed because this shorter overload hides the base's function of
        // the same name. White vertices leave the wall at 0xFFFFFF until a shadow darkens it.
        return CDX81Fixture::Make3DQuad(0x2, renderFlags, z, half, 0xFFFFFFFF);
    }

    // Draws the wall but not the caster, so the centre pixel shows the wall even though the caster
    // stands in front of it. The frame is left open: the caller renders the shadow, reads pixels,
    // ends the frame and releases the shadow.
    C3DStencilShadow* DrawScene(uint32_t value)
    {
        C3DObject* wall = Make3DQuad(200.0f, 100.0f, 0x38400);
        BeginFrame(0xFF000000);
        wall->Draw();
        return MakeShadow(Engine(), m_pCaster, value);
    }

    DWORD State(D3DRENDERSTATETYPE type)
    {
        DWORD value = 0;
        Device()->GetRenderState(type, &value);
        return value;
    }

    C3DObject* m_pCaster = nullptr;
};
} // namespace

TEST_F(ShadowDX81Test, ShadowMultipliesTheWallBehindTheCasterByItsColour)
{
    // The wall is white, so the product equals the shadow colour itself: 255 x 128 / 255 = 128 for
    // 0x80.
    const struct
    {
        uint32_t m_nValue;
        uint32_t m_nShadowed;
    } CASES[] = {{0xFF808080u, 0x808080}, {0xFFFFFFFFu, 0xFFFFFF}, {0xFF000000u, 0x000000}};
    for (const auto& c : CASES)
    {
        C3DStencilShadow* shadow = DrawScene(c.m_nValue);
        ASSERT_NE(shadow, nullptr);
        // Without this check the white case would pass even if no shadow volume had been built,
        // since multiplying by white changes nothing.
        ASSERT_GT(shadow->GetCaster(0)->m_nSideCount, 0u);
        ASSERT_TRUE(ColourNear(Pixel(64, 64), 0xFFFFFF)) << "the wall is drawn";
        shadow->Render(0);
        EXPECT_TRUE(ColourNear(Pixel(64, 64), c.m_nShadowed, 4)) << std::hex << c.m_nValue;
        EXPECT_TRUE(ColourNear(Pixel(3, 3), 0xFFFFFF)) << "outside the shadow";
        // What the next object finds.
        EXPECT_EQ(State(D3DRS_ZWRITEENABLE), 1u);
        EXPECT_EQ(State(D3DRS_STENCILENABLE), 0u);
        EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), 0u);
        // The blend factors must be back to plain alpha blending even while blending is off, for
        // an object that merely switches it on.
        EXPECT_EQ(State(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(State(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
        Engine()->EndFrame();
        Engine()->ReleaseStencilShadow(shadow);
    }
}

TEST_F(ShadowDX81Test, PixelShaderIsCurrentBetweenBeginAndEnd)
{
    C3DShader* shader = Engine()->CreateShader(0, 0);
    ASSERT_NE(shader, nullptr);
    const char broken[] = "not a shader";
    // The length leaves out the terminating zero of the array.
    EXPECT_EQ(shader->MakeFromAddress(broken, sizeof broken - 1, u"broken.psh"), RESULT_FAIL);
    // Starts from no shader, so that a handle found after Begin could only have been set by it.
    Device()->SetPixelShader(0);
    shader->Begin();
    // A nonzero start value shows that the 0 below was really written by the device.
    DWORD current = 1;
    Device()->GetPixelShader(&current);
    EXPECT_EQ(current, 0u) << "a shader that did not assemble changes nothing";

    const char text[] = "ps.1.1\nmov r0, c0\n";
    ASSERT_EQ(shader->MakeFromAddress(text, sizeof text - 1, u"flat.psh"), RESULT_OK);
    // The handle is kept because loading again replaces it in the shader object; the device must
    // then refuse the old one.
    const DWORD first = static_cast<C3DShaderDX81*>(shader)->m_nPixelShader;
    EXPECT_NE(first, 0u);
    ASSERT_EQ(shader->MakeFromAddress(text, sizeof text - 1, u"flat.psh"), RESULT_OK);
    EXPECT_EQ(Device()->SetPixelShader(first), static_cast<HRESULT>(D3DERR_INVALIDCALL))
        << "loading again deletes the first pixel shader";
    shader->Begin();
    Device()->GetPixelShader(&current);
    EXPECT_EQ(current, static_cast<C3DShaderDX81*>(shader)->m_nPixelShader);
    // End puts back handle 0, so what is drawn next does not run through this shader.
    shader->End();
    Device()->GetPixelShader(&current);
    EXPECT_EQ(current, 0u);
    Engine()->ReleaseShader(shader);
}
