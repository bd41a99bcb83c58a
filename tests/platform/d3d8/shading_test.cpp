// Colour computation: texture stages, texel formats, lighting, fog and
// point sprites.
#include "platform/d3d8/float_bits.h"
#include "tests/platform/d3d8/device_fixture.h"

namespace
{
// GoogleTest builds a new fixture object for each test, so a test here has to set up the states it
// relies on itself and cannot count on members another test filled.
class ShadingTest : public CDeviceFixture
{
};

// Runs the colour operations of stage 0 over three fixed inputs, texture 0x808080, diffuse
// 0x40C0FF and factor 0xFF0000 with alpha 0x80, and compares one pixel inside the drawn rectangle.
// A channel c stands for c / 255, so modulate gives red 0x40 * 0x80 / 255 = 0x20.
TEST_F(ShadingTest, StageOperationsCombineTextureDiffuseAndFactor)
{
    const DWORD grey = 0xFF808080;
    IDirect3DTexture8* texture = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &grey);
    ASSERT_NE(texture, nullptr);
    m_pDevice->SetTexture(0, texture);
    // The factor's alpha differs from its colour channels on purpose: the lerp case replicates
    // this alpha, 0x80, as its weight, about one half.
    m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80FF0000);
    struct CCase
    {
        const char* m_szName;
        // Argument 0 matters to the three-argument operations, multiply add and lerp; the others
        // work on arguments 1 and 2, or on argument 1 alone.
        DWORD m_nOp, m_nArg0, m_nArg1, m_nArg2;
        DWORD m_nExpected;
    };
    // At stage 0 the current colour is the diffuse colour. Add and subtract clamp: green 0xC0 +
    // 0x80 gives 0xFF, red 0x40 - 0x80 gives 0. Multiply add is argument 0 plus the product of the
    // others: red 0x40 + 0x80 * 0xBF / 255 = 0xA0. Lerp weights argument 1 by argument 0 and
    // argument 2 by the rest: red 0x40 * 0.5 + 0x80 * 0.5 = 0x60.
    const CCase cases[] = {
        {"modulate", D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x206080},
        {"modulate2x", D3DTOP_MODULATE2X, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x40C0FF},
        {"add", D3DTOP_ADD, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xC0FFFF},
        {"subtract", D3DTOP_SUBTRACT, D3DTA_CURRENT, D3DTA_DIFFUSE, D3DTA_TEXTURE, 0x00407F},
        {"factor", D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TFACTOR, D3DTA_DIFFUSE, 0xFF0000},
        {"complement", D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, D3DTA_TEXTURE,
         0xBF3F00},
        {"multiply add", D3DTOP_MULTIPLYADD, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTA_DIFFUSE | D3DTA_COMPLEMENT,
         0xA0E0FF},
        {"lerp", D3DTOP_LERP, D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE, D3DTA_DIFFUSE, D3DTA_TEXTURE, 0x60A0C0},
    };
    for (const CCase& c : cases)
    {
        ClearAll(0xFF000000);
        m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, c.m_nOp);
        m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG0, c.m_nArg0);
        m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, c.m_nArg1);
        m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, c.m_nArg2);
        // As the renderer sets it with MULTIPLYADD: alpha is the current alpha.
        m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        DrawRect(0, 0, 8, 8, 0xFF40C0FF);
        // The mask drops the alpha, since the table lists colours only. The tolerance of 2 takes
        // up rounding: modulate2x gives green 192.75 where the table says 0xC0, which is 192.
        EXPECT_COLOR_NEAR(Pixel(4, 4) & 0xFFFFFF, c.m_nExpected, 2) << c.m_szName;
    }

    // A second stage without a texture works on the first stage's result.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Stage 0 yields 0x206080 as in the first case. Multiplied by the factor 0xFF0000 only its red
    // survives, hence 0x200000.
    m_pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    m_pDevice->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    DrawRect(0, 0, 8, 8, 0xFF40C0FF);
    EXPECT_COLOR_NEAR(Pixel(4, 4) & 0xFFFFFF, 0x200000, 2);
    // The stage lets go of the texture before the test gives up its own reference, so no later
    // draw can sample it.
    m_pDevice->SetTexture(0, nullptr);
    texture->Release();
}

// Uploads one texel per format as raw bytes and draws it over black with alpha blending, so that a
// single colour readback checks the alpha as well as the colour channels.
TEST_F(ShadingTest, TexelFormatsSampleAsTheirChannels)
{
    struct CCase
    {
        const char* m_szName;
        D3DFORMAT m_eFormat;
        // Bytes in memory order, lowest first. The one- and two-byte formats use the front of the
        // array, and the rest is zero.
        BYTE m_abTexel[4];
        DWORD m_nSampled; // ARGB
    };
    // The 16-bit texels read as little-endian words: {0x1F, 0xF8} is 0xF81F, red and blue full and
    // green zero; {0xF0, 0x8F} is 0x8FF0, whose alpha nibble 8 widens to 0x88. X8R8G8B8 carries a
    // zero in its unused byte, yet must sample as opaque.
    const CCase cases[] = {
        {"A8R8G8B8", D3DFMT_A8R8G8B8, {0x30, 0x20, 0x10, 0x40}, 0x40102030},
        {"X8R8G8B8", D3DFMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, 0xFF102030},
        {"R5G6B5", D3DFMT_R5G6B5, {0x1F, 0xF8}, 0xFFFF00FF},
        {"A1R5G5B5", D3DFMT_A1R5G5B5, {0x00, 0x7C}, 0x00FF0000},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, {0xF0, 0x8F}, 0x88FFFF00},
        {"L8", D3DFMT_L8, {0x40}, 0xFF404040},
        {"A8L8", D3DFMT_A8L8, {0x80, 0x40}, 0x40808080},
        // Alpha only: transparent where the alpha says so, white otherwise.
        {"A8", D3DFMT_A8, {0x40}, 0x40FFFFFF},
    };
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The texel alone gives the colour, so the white vertices cannot hide a wrong channel.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    for (const CCase& c : cases)
    {
        IDirect3DTexture8* texture = MakeTexture(1, 1, c.m_eFormat, c.m_abTexel);
        ASSERT_NE(texture, nullptr) << c.m_szName;
        m_pDevice->SetTexture(0, texture);
        ClearAll(0xFF000000);
        DrawRect(0, 0, 8, 8, 0xFFFFFFFF);
        // Over black: the colour scaled by its alpha.
        const DWORD a = c.m_nSampled >> 24;
        // Adding 127 before the division rounds to nearest. For the first case alpha is 64, so
        // blue 48 becomes (48 * 64 + 127) / 255 = 12, and the whole pixel is 0x04080C. The
        // A1R5G5B5 texel has alpha 0 and leaves the black untouched, although its red is full.
        DWORD expected = 0;
        for (int shift = 0; shift < 24; shift += 8)
            expected |= ((((c.m_nSampled >> shift) & 0xFF) * a + 127) / 255) << shift;
        EXPECT_COLOR_NEAR(Pixel(4, 4) & 0xFFFFFF, expected, 2) << c.m_szName;
        m_pDevice->SetTexture(0, nullptr);
        texture->Release();
    }
}

// Draws four vertical strips side by side, changing the normal, the diffuse source or the light
// between the draws, and reads them back at the end. This also shows that a later state change
// does not alter a strip already drawn.
TEST_F(ShadingTest, DirectionalLightAndMaterialShadeByTheNormal)
{
    UseClipSpace();
    m_pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
    m_pDevice->SetRenderState(D3DRS_AMBIENT, 0xFF404040);
    D3DLIGHT8 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Direction = {0.0f, 0.0f, 1.0f}; // into the screen
    ASSERT_EQ(m_pDevice->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(m_pDevice->LightEnable(0, TRUE), D3D_OK);
    D3DMATERIAL8 material = {};
    material.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    material.Ambient = {0.25f, 0.25f, 0.25f, 1.0f};
    ASSERT_EQ(m_pDevice->SetMaterial(&material), D3D_OK);
    // No texture is involved: argument 2 is by default the current colour, which at stage 0 is the
    // lit vertex colour.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pDevice->SetVertexShader(kLitFvf);
    // An ASSERT inside the lambda returns from the lambda only, so after a failed draw the test
    // goes on and the pixel checks fail too. The vertices are green in every strip, which would
    // show if the vertex colour were used where the material should be.
    auto draw = [&](float x0, float x1, float nz, D3DCOLOR color)
    {
        const CLitVertex quad[4] = {{x0, 1, 0.5f, 0, 0, nz, color},
                                    {x1, 1, 0.5f, 0, 0, nz, color},
                                    {x0, -1, 0.5f, 0, 0, nz, color},
                                    {x1, -1, 0.5f, 0, 0, nz, color}};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(CLitVertex)), D3D_OK);
    };
    ClearAll(0xFF000000);
    m_pDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    draw(-1.0f, -0.5f, -1.0f, 0xFF00FF00); // facing the light: diffuse + ambient
    draw(-0.5f, 0.0f, 1.0f, 0xFF00FF00);   // facing away: ambient only
    m_pDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    draw(0.0f, 0.5f, -1.0f, 0xFF00FF00); // the vertex colour as the diffuse material
    ASSERT_EQ(m_pDevice->LightEnable(0, FALSE), D3D_OK);
    draw(0.5f, 1.0f, -1.0f, 0xFF00FF00); // no light: ambient only

    // Ambient adds 0.25 * 0x40 = 0x10 to each channel. The first strip is the material's diffuse
    // plus that: red clamps at 0xFF, green is 127.5 + 16 = 0x8F, blue 63.75 + 16 = 0x50. The third
    // has green from the vertex, clamped, and just the ambient 0x10 in red and blue.
    EXPECT_COLOR_NEAR(Pixel(8, 32) & 0xFFFFFF, 0xFF8F50, 2);
    EXPECT_COLOR_NEAR(Pixel(24, 32) & 0xFFFFFF, 0x101010, 2);
    EXPECT_COLOR_NEAR(Pixel(40, 32) & 0xFFFFFF, 0x10FF10, 2);
    EXPECT_COLOR_NEAR(Pixel(56, 32) & 0xFFFFFF, 0x101010, 2);
}

// Draws a red quad at depth 0.5 with blue fog and checks the mix for vertex fog, table fog and fog
// switched off.
TEST_F(ShadingTest, FogMixesTowardsTheFogColourByDistance)
{
    UseClipSpace();
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pDevice->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
    // Render states are DWORDs, so these floats travel as their bit patterns. A plain conversion
    // of 1.0f would pass the integer 1, which read as a float is almost zero.
    m_pDevice->SetRenderState(D3DRS_FOGSTART, FloatBits(0.0f));
    m_pDevice->SetRenderState(D3DRS_FOGEND, FloatBits(1.0f));
    m_pDevice->SetRenderState(D3DRS_FOGDENSITY, FloatBits(1.0f));
    struct CCase
    {
        const char* m_szName;
        BOOL m_bEnable;
        DWORD m_nVertexMode, m_nTableMode;
        float m_fFactor; // share of the object's colour
    };
    // Linear fog keeps (end - d) / (end - start) = (1 - 0.5) / 1 = 0.5 of the object's colour;
    // exponential fog keeps e^(-density * d) = e^-0.5 = 0.6065. The "off" case leaves a vertex
    // mode set, so the enable flag alone has to stop the fog.
    const CCase cases[] = {
        {"off", FALSE, D3DFOG_LINEAR, D3DFOG_NONE, 1.0f},
        {"vertex linear", TRUE, D3DFOG_LINEAR, D3DFOG_NONE, 0.5f},
        {"table linear", TRUE, D3DFOG_NONE, D3DFOG_LINEAR, 0.5f},
        {"table exp", TRUE, D3DFOG_NONE, D3DFOG_EXP, 0.6065f},
    };
    // The member order must match the vertex format set below, position and then diffuse colour,
    // because the draw reads the array raw with this struct's size as its stride.
    struct
    {
        float x, y, z;
        D3DCOLOR color;
    } quad[4] = {{-1, 1, 0.5f, 0xFFFF0000},
                 {1, 1, 0.5f, 0xFFFF0000},
                 {-1, -1, 0.5f, 0xFFFF0000},
                 {1, -1, 0.5f, 0xFFFF0000}};
    m_pDevice->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    for (const CCase& c : cases)
    {
        m_pDevice->SetRenderState(D3DRS_FOGENABLE, c.m_bEnable);
        m_pDevice->SetRenderState(D3DRS_FOGVERTEXMODE, c.m_nVertexMode);
        m_pDevice->SetRenderState(D3DRS_FOGTABLEMODE, c.m_nTableMode);
        ClearAll(0xFF000000);
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
        // The 0.5 rounds to nearest. Half fog gives 128 and 128, so 0x800080; the exponential case
        // gives 155 and 100, so 0x9B0064.
        const DWORD red = static_cast<DWORD>(255.0f * c.m_fFactor + 0.5f);
        const DWORD blue = static_cast<DWORD>(255.0f * (1.0f - c.m_fFactor) + 0.5f);
        EXPECT_COLOR_NEAR(Pixel(32, 32) & 0xFFFFFF, (red << 16) | blue, 3) << c.m_szName;
    }
}

// Draws one 16-pixel point with a 2x2 texture and reads pixels near three of its corners and one
// outside it.
TEST_F(ShadingTest, PointSpritesSpanTheTextureFromTheTopLeft)
{
    const DWORD texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    IDirect3DTexture8* texture = MakeTexture(2, 2, D3DFMT_A8R8G8B8, texels);
    m_pDevice->SetTexture(0, texture);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRS_POINTSIZE, FloatBits(16.0f));
    ClearAll(0xFF000000);
    // The vertex's own texture coordinates are 0, 0. Without sprite coordinates the whole point
    // would take the first texel, red.
    const CScreenVertex point = {32.0f, 32.0f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f};
    m_pDevice->SetVertexShader(kScreenFvf);
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point), D3D_OK);
    // A size of 16 around 32 covers 24 to 40. Pixel 25 lies in the left or upper half and pixel 38
    // in the right or lower half, so the texels appear in memory order: red, green, then blue
    // below. Pixel 22 is outside and keeps the clear colour.
    EXPECT_EQ(Pixel(25, 25), 0xFFFF0000u);
    EXPECT_EQ(Pixel(38, 25), 0xFF00FF00u);
    EXPECT_EQ(Pixel(25, 38), 0xFF0000FFu);
    EXPECT_EQ(Pixel(22, 22), 0xFF000000u);
    m_pDevice->SetTexture(0, nullptr);
    texture->Release();
}
} // namespace
