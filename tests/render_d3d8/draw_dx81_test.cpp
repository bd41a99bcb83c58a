// Frames drawn through the Direct3D renderer and read back from the back buffer.
#include "platform/win32/windows.h"
#include "render_d3d8/camera_dx81.h"
#include "tests/render_d3d8/dx81_fixture.h"
#include "tests/support/blend_cases.h"
#include "tests/support/four_texels.h"

#include <vector>

namespace
{
// Loads the engine windowed before each test body. The lost-device test below goes straight to
// CDX81Fixture instead, because it has to load the engine fullscreen itself.
class DrawDX81Test : public CDX81Fixture
{
protected:
    void SetUp() override
    {
        CDX81Fixture::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use Engine() and Device() without checking them again.
        ASSERT_EQ(LoadEngine(false), RESULT_OK);
    }
};
} // namespace

TEST_F(DrawDX81Test, FrameIsClearedToTheWorldColour)
{
    BeginFrame(0xFF336699);
    // Pixel drops the alpha, so 0xFF336699 is compared as 0x336699. The two points are opposite
    // corners of the 128-pixel frame, which a clear of only part of it would miss.
    EXPECT_EQ(Pixel(0, 0), 0x336699u);
    EXPECT_EQ(Pixel(127, 127), 0x336699u);
    EXPECT_EQ(Engine()->EndFrame(), RESULT_OK);
}

TEST_F(DrawDX81Test, TexturedScreenQuadShowsItsTexelsTopRowFirst)
{
    C3DTexture* texture = nullptr;
    C3DObject* quad = MakeFourTexelQuad(Engine(), &texture);
    ASSERT_NE(quad, nullptr);
    BeginFrame(0xFF000000);
    quad->Draw();
    ExpectFourTexels(ReadFrame());
    // The texels as stored read back as ARGB, top row first.
    EXPECT_EQ(texture->GetPixel(0.0f, 0.0f), 0xFFFF0000u);
    EXPECT_EQ(texture->GetPixel(0.75f, 0.75f), 0xFFFFFFFFu);
}

TEST_F(DrawDX81Test, PicturesLargerThanTheDeviceTakesAreRefused)
{
    // The layer makes textures of at most the largest size the device reports; a picture one texel wider
    // or taller would be written past the level's rows.
    D3DCAPS8 caps{};
    ASSERT_EQ(Device()->GetDeviceCaps(&caps), D3D_OK);
    const UINT largest = caps.MaxTextureWidth;
    // The cases below use one limit for both directions, which holds only if the device reports a
    // square maximum.
    ASSERT_EQ(caps.MaxTextureHeight, largest);
    // One texel over the limit is tried on each axis, then the limit itself. The other side stays
    // at 1 to keep the buffers small.
    const struct
    {
        uint32_t m_nWidth;
        uint32_t m_nHeight;
        ResultCode m_nResult;
    } CASES[] = {{largest + 1, 1, RESULT_FAIL}, {1, largest + 1, RESULT_FAIL}, {largest, 1, RESULT_OK}};
    for (const auto& c : CASES)
    {
        // The cast comes first so that the product is computed as size_t. With all four bytes of a
        // pixel at 0x7F, the value read back is 0x7F7F7F7F whatever the channel order.
        const std::vector<uint8_t> pixels(static_cast<size_t>(c.m_nWidth) * c.m_nHeight * 4, 0x7F);
        C3DTexture* texture = Engine()->CreateTexture(0, 0x52);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->CreateFromPixels(c.m_nWidth, c.m_nHeight, 32, pixels.data(), u"wide"), c.m_nResult)
            << c.m_nWidth << " x " << c.m_nHeight;
        // A refused picture leaves no device texture to read.
        EXPECT_EQ(texture->GetPixel(0.0f, 0.0f), c.m_nResult == RESULT_OK ? 0x7F7F7F7Fu : 0u);
        Engine()->ReleaseTexture(texture, 1);
    }
}

TEST_F(DrawDX81Test, BlendingFollowsTheTextureFormatAndTheAlphaSwitch)
{
    // The centre pixel is passed as a function, so it is read from the frame current at the moment
    // of the call and not once up front.
    ExpectBlendCases(Engine(), P(), 0xFF4040, 4, [this] { return Pixel(64, 64); });
}

TEST_F(DrawDX81Test, VertexFormatsHaveTheirLayouts)
{
    // The strides are sums of the parts checked below: position 12, normal 12, colour 4, specular
    // 4 and 8 for each texture pair. That gives 40 with one pair, 48 with two, 16 for position and
    // colour alone, and 24 with a pair added to those.
    const struct
    {
        uint32_t m_nFormat;
        uint8_t m_nStride;
        bool m_bNormal;
        bool m_bSecondPair;
    } CASES[] = {
        {0x6, 40, true, false}, {0x4, 48, true, true}, {0x8, 16, false, false}, {0x28010, 24, false, false}};
    for (const auto& c : CASES)
    {
        C3DObject* object = Engine()->CreateObject(c.m_nFormat, 0);
        ASSERT_NE(object, nullptr) << std::hex << c.m_nFormat;
        ASSERT_EQ(object->Create(1, 10, 10), RESULT_OK);
        // Vertices can be reached only between Lock and Unlock; the last check of the loop shows
        // GetVertices returning null afterwards.
        ASSERT_EQ(object->Lock(), RESULT_OK);
        uint8_t stride = 0;
        EXPECT_NE(object->GetVertices(&stride), nullptr);
        EXPECT_EQ(stride, c.m_nStride);
        // Every format gets the full set of values. Parts that its layout lacks must be dropped
        // without disturbing the others, and read back as zero.
        object->SetVertex(3, 1, 2, 3, 0x80112233, 0.25f, 0.75f, 0, 1, 0, 0x01020304);
        object->SetVertexUV2(3, 0.5f, 0.5f);
        EXPECT_EQ(object->GetVertexPosition(3).y, 2.0f);
        EXPECT_EQ(object->GetVertexColor(3), 0x80112233u);
        EXPECT_EQ(object->GetVertexNormal(3).y, c.m_bNormal ? 1.0f : 0.0f);
        EXPECT_EQ(object->GetVertexSpecular(3), c.m_bNormal ? 0x01020304u : 0u);
        // A stride of 16 marks the one format in the table without texture coordinates.
        EXPECT_EQ(object->GetVertexUV(3).x, c.m_nStride == 16 ? 0.0f : 0.25f);
        EXPECT_EQ(object->GetVertexUV2(3).x, c.m_bSecondPair ? 0.5f : 0.0f);
        uint32_t colour = 0;
        // GetVertex takes null for each output the caller does not want.
        object->GetVertex(3, nullptr, &colour, nullptr, nullptr, nullptr);
        EXPECT_EQ(colour, 0x80112233u);
        object->Unlock(1);
        EXPECT_EQ(object->GetVertices(&stride), nullptr) << "nothing to write into while unlocked";
        Engine()->ReleaseObject(object);
    }
    // Cleared first, so that the error found afterwards can only come from the refused format.
    P()->m_nLastError = 0;
    EXPECT_EQ(Engine()->CreateObject(0x8000, 0), nullptr);
    EXPECT_EQ(P()->m_nLastError, static_cast<ResultCode>(0x8100000Au));
    P()->m_nLastError = 0;
    EXPECT_EQ(Engine()->CreateObjectIndex(4, 3), nullptr);
    // This refusal is reported by the null result alone; the last error stays as it was.
    EXPECT_EQ(P()->m_nLastError, 0);
}

TEST_F(DrawDX81Test, LightsTakeTheirTypeAndDirection)
{
    LightRecord& light = P()->m_aLights[0];
    light = LightRecord();
    light.m_bEnable = 1;
    // The direction runs from the light's position towards the origin at unit length: (3, 0, 4)
    // has length 5, giving (-0.6, 0, -0.8).
    light.m_fPosX = 3.0f;
    light.m_fPosZ = 4.0f;
    light.m_fDiffuse = 2.0f;
    ASSERT_EQ(Engine()->SetLight(0), RESULT_OK);
    const D3DLIGHT8& directional = Engine()->Data()->m_aLights[0];
    EXPECT_EQ(directional.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(directional.Direction.x, -0.6f);
    EXPECT_FLOAT_EQ(directional.Direction.z, -0.8f);
    // Intensities above 1 reach the device's light unclamped.
    EXPECT_FLOAT_EQ(directional.Diffuse.r, 2.0f);
    EXPECT_EQ(directional.Diffuse.a, 0.0f);

    // The same slot is used again, so the direction left by the directional light must be cleared:
    // z goes from -0.8 to 0.
    light.m_nType = 1;
    ASSERT_EQ(Engine()->SetLight(0), RESULT_OK);
    EXPECT_EQ(Engine()->Data()->m_aLights[0].Type, D3DLIGHT_POINT);
    EXPECT_EQ(light.m_afReserved[0], 0.0f) << "a point light has no direction";
    EXPECT_EQ(Engine()->Data()->m_aLights[0].Direction.z, 0.0f);
}

TEST_F(DrawDX81Test, StencilShadowsNeedEveryOperationButSaturatedIncrement)
{
    // A reference to the engine's own copy of the capabilities, so edits here steer the check
    // whatever the real device supports.
    D3DCAPS8& caps = Engine()->Data()->m_Caps;
    // 0xFF holds the eight stencil operation bits. Taking one out at a time shows whether the
    // check depends on it.
    caps.StencilCaps = 0xFF & ~D3DSTENCILCAPS_INCRSAT;
    EXPECT_EQ(Engine()->CheckStencilShadowSupport(), RESULT_OK);
    caps.StencilCaps = 0xFF & ~D3DSTENCILCAPS_INVERT;
    EXPECT_EQ(Engine()->CheckStencilShadowSupport(), RESULT_FAIL);
}

TEST_F(DrawDX81Test, FogStaysOffWithoutWFog)
{
    // Both switches start on, so the zeros below must have been written by FogingInit.
    P()->m_Fog.m_bEnable = P()->m_Fog.m_bEnableSetting = 1;
    Engine()->Data()->m_Caps.RasterCaps &= ~D3DPRASTERCAPS_WFOG;
    Engine()->FogingInit();
    EXPECT_EQ(P()->m_Fog.m_bEnable, 0);
    EXPECT_EQ(P()->m_Fog.m_bEnableSetting, 0);
}

using LostDeviceDX81Test = CDX81Fixture;

TEST_F(LostDeviceDX81Test, TexturesAndObjectsDrawAsBeforeAfterTheDeviceComesBack)
{
    // Fullscreen matters here: minimising the window takes the display away from an exclusive
    // device and so loses it.
    ASSERT_EQ(LoadEngine(true), RESULT_OK);
    C3DTexture* texture = nullptr;
    C3DObject* quad = MakeFourTexelQuad(Engine(), &texture);
    ASSERT_NE(quad, nullptr);
    // A lit square with its recorded states (the light's switch among them), behind the quad.
    LightRecord& light = P()->m_aLights[0];
    light.m_bEnable = 1;
    light.m_fPosZ = -1.0f; // towards the scene
    light.m_fDiffuse = 0.8f;
    C3DObject* square =
        Make3DQuad(0x2, 0x8C00 | RENDER_LIGHTS | RENDER_LIGHTING | RENDER_COLOR_MATERIAL | RENDER_DEPTH_WRITE,
                   100.0f, 30.0f, 0xFFFFFFFF);
    ASSERT_NE(square, nullptr);
    square->SetTextureAll(texture, 0);
    // Both frames go through the same calls, so a difference between them can only come from the
    // loss and reset.
    auto draw = [&]
    {
        BeginFrame(0xFF000000);
        square->Draw();
        quad->Draw();
    };
    draw();
    const CPixelFrame before = ReadFrame();
    Engine()->EndFrame();

    ShowWindow(m_hWnd, SW_MINIMIZE);
    EXPECT_EQ(Engine()->BeginFrame(), RESULT_FAIL) << "a lost device draws nothing";
    ShowWindow(m_hWnd, SW_RESTORE);
    // Recovery takes a whole BeginFrame call: the first after the restore resets the device and
    // still fails, and the one inside the next draw() succeeds.
    EXPECT_EQ(Engine()->BeginFrame(), RESULT_FAIL) << "the frame that resets draws nothing either";
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);
    // State blocks do not survive a reset, so a nonzero handle here means that one was recorded
    // again.
    EXPECT_NE(Engine()->Data()->m_nStateBlock, 0u);

    draw();
    const CPixelFrame after = ReadFrame();
    int different = 0;
    for (int y = 0; y < DX_TEST_SIZE; ++y)
        for (int x = 0; x < DX_TEST_SIZE; ++x)
            different += before.At(x, y) != after.At(x, y);
    EXPECT_EQ(different, 0);
    // Two black frames would also be equal, so known colours are checked as well. White under a
    // light of 0.8 gives 0.8 x 255 = 204, or 0xCC.
    EXPECT_TRUE(ColourNear(after.At(40, 40), 0xFF0000));
    EXPECT_TRUE(ColourNear(after.At(88, 88), 0xFFFFFF));
    EXPECT_TRUE(ColourNear(after.At(100, 100), 0xCCCCCC)) << "the lit square around the quad";
}

TEST_F(DrawDX81Test, GammaRampFollowsEachChannelsSetting)
{
    P()->m_nGammaInitial = 128;
    C3DCameraDX81* camera = static_cast<C3DCameraDX81*>(Engine()->GetCamera());
    ASSERT_EQ(camera->SetGammaRamp(), RESULT_OK);
    EXPECT_EQ(camera->m_aGammaRamp[0], 0);
    // The expected values fit a power curve slightly above a straight line: entry 128 is 33024,
    // where a straight line would give 32896.
    EXPECT_NEAR(camera->m_aGammaRamp[1], 265, 1);
    EXPECT_NEAR(camera->m_aGammaRamp[128], 33024, 1);
    EXPECT_EQ(camera->m_aGammaRamp[255], 65535);

    // The channel's correction is added to the initial value: 200 + 55 = 255 for red, which lifts
    // even entry 0 to full brightness.
    P()->m_nGammaInitial = 200;
    P()->m_nGammaCorrectRed = 55;
    ASSERT_EQ(camera->SetGammaRamp(), RESULT_OK);
    EXPECT_EQ(camera->m_aGammaRamp[0], 65535) << "red at 255 is all bright";
    EXPECT_EQ(camera->m_aGammaRamp[100], 65535);
    // The table holds 256 entries per channel, with red from 0, green from 256 and blue from 512.
    EXPECT_LT(camera->m_aGammaRamp[256 + 100], 65535) << "green keeps 200";
    EXPECT_EQ(camera->m_aGammaRamp[512 + 255], 65535);
    // Direct3D 8 has no scissor rectangle, so the call has to report failure.
    EXPECT_EQ(camera->SetScissor(0, 0, 10, 10), RESULT_FAIL);
}
