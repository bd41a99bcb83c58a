// Clearing and drawing into the back buffer: placement, texture orientation
// and the per-pixel tests and blending.
#include "tests/platform/d3d8/device_fixture.h"

#include <GL/gl.h>

namespace
{
// Tests that need other presentation parameters call Recreate first, since it replaces the device
// and any state set on the old one would be lost.
class DrawTest : public CDeviceFixture
{
};

TEST_F(DrawTest, ClearFillsTheViewportOrTheRectanglesWithinIt)
{
    // This first clear gives the whole target a known colour, which the later checks use to see
    // what the smaller clears left alone.
    ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF336699,
                               1.0f, 0),
              D3D_OK);
    EXPECT_EQ(Pixel(0, 0), 0xFF336699u);
    EXPECT_EQ(Pixel(63, 63), 0xFF336699u);

    // The corners are x1, y1, x2, y2 with the second pair exclusive, so columns 10 to 29 and rows
    // 20 to 39 are filled. The checks sit on the first and last pixel inside and just outside two
    // edges.
    const D3DRECT rect = {10, 20, 30, 40};
    ASSERT_EQ(m_pDevice->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    // One read back serves the four checks. Rows run from the top, so pixel (x, y) is at y * kSize
    // + x.
    const std::vector<DWORD> pixels = ReadBack();
    EXPECT_EQ(pixels[20 * kSize + 10], 0xFFFF0000u);
    EXPECT_EQ(pixels[39 * kSize + 29], 0xFFFF0000u);
    EXPECT_EQ(pixels[19 * kSize + 10], 0xFF336699u);
    EXPECT_EQ(pixels[20 * kSize + 30], 0xFF336699u);

    // A smaller viewport bounds the clear.
    const D3DVIEWPORT8 viewport = {0, 0, 8, 8, 0.0f, 1.0f};
    ASSERT_EQ(m_pDevice->SetViewport(&viewport), D3D_OK);
    ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Pixel(7, 7), 0xFF00FF00u);
    EXPECT_EQ(Pixel(8, 8), 0xFF336699u);
}

TEST_F(DrawTest, ClearOfDepthNeedsADepthBuffer)
{
    D3DPRESENT_PARAMETERS pp = Parameters(m_hWindow, true, kSize, kSize);
    // Without the automatic depth surface the device has no depth buffer at all, so a depth clear
    // has nothing to act on and is refused, while a colour clear still works.
    pp.EnableAutoDepthStencil = FALSE;
    ASSERT_EQ(Recreate(pp), D3D_OK);
    EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF010203, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Pixel(5, 5), 0xFF010203u);
}

TEST_F(DrawTest, TexturedQuadShowsTheTopRowFirstAtItsPixels)
{
    // Row 0 (v = 0) is the top: red, green; then blue, white.
    const DWORD texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    IDirect3DTexture8* texture = MakeTexture(2, 2, D3DFMT_A8R8G8B8, texels);
    ASSERT_NE(texture, nullptr);
    ClearAll(0xFF000000);
    m_pDevice->SetTexture(0, texture);
    // Selecting the first argument, the texture by default, takes the vertex colour out of the
    // result, so the texels must come back exactly.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // The quad is 16 by 16 pixels, so each texel covers an 8 by 8 block. Its right and bottom
    // edges are exclusive: columns 8 to 23 and rows 16 to 31 are drawn, and the checks look at the
    // four corners and just beyond.
    DrawRect(8, 16, 24, 32, 0xFFFFFFFF);

    EXPECT_EQ(Pixel(8, 16), 0xFFFF0000u);
    EXPECT_EQ(Pixel(23, 16), 0xFF00FF00u);
    EXPECT_EQ(Pixel(8, 31), 0xFF0000FFu);
    EXPECT_EQ(Pixel(23, 31), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(7, 16), 0xFF000000u);
    EXPECT_EQ(Pixel(24, 31), 0xFF000000u);
    EXPECT_EQ(Pixel(8, 32), 0xFF000000u);

    // The picture itself: OpenGL counts rows from the bottom.
    BYTE rgba[4] = {};
    // Row 16 from the top is row 64 - 1 - 16 = 47 from the bottom. Reading through OpenGL directly
    // proves that the picture is upright there, and not merely turned twice on its way through the
    // device's own read back.
    glReadPixels(8, static_cast<GLint>(kSize) - 1 - 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[1], 0);
    m_pDevice->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(DrawTest, TransformedTrianglesGoThroughWorldViewAndProjection)
{
    UseClipSpace();
    // World scales by a half, view moves right by 0.5: x -1..1 lands on 0..0.5 + 0.5 of clip space.
    D3DMATRIX world = {};
    world._11 = world._22 = 0.5f;
    world._33 = world._44 = 1.0f;
    D3DMATRIX view = {};
    view._11 = view._22 = view._33 = view._44 = 1.0f;
    // Vectors are rows, so the translation is in the fourth row. The order of the matrices shows
    // in the result: world first maps x -1..1 to 0..1, whereas view first would give -0.25..0.75.
    view._41 = 0.5f;
    m_pDevice->SetTransform(D3DTS_WORLD, &world);
    m_pDevice->SetTransform(D3DTS_VIEW, &view);
    ClearAll(0xFF000000);
    // The members follow the order that the vertex format D3DFVF_XYZ | D3DFVF_DIFFUSE lays down:
    // position, then colour. A member added or moved here would make the device misread the
    // vertices.
    struct
    {
        float x, y, z;
        D3DCOLOR color;
    } quad[4] = {{-1, 1, 0.5f, 0xFF00FF00},
                 {1, 1, 0.5f, 0xFF00FF00},
                 {-1, -1, 0.5f, 0xFF00FF00},
                 {1, -1, 0.5f, 0xFF00FF00}};
    m_pDevice->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // A strip of 2 triangles uses 4 vertices, and the stride is the size of one of them.
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof quad[0]), D3D_OK);
    // Clip x 0..1 and y -0.5..0.5: pixels 32..63 across, 16..47 down.
    EXPECT_EQ(Pixel(32, 16), 0xFF00FF00u);
    EXPECT_EQ(Pixel(63, 47), 0xFF00FF00u);
    // These three pixels lie one step outside the left, top and bottom edges. The right edge is
    // the edge of the target.
    EXPECT_EQ(Pixel(31, 30), 0xFF000000u);
    EXPECT_EQ(Pixel(40, 15), 0xFF000000u);
    EXPECT_EQ(Pixel(40, 48), 0xFF000000u);
}

TEST_F(DrawTest, AlphaBlendingMixesWithTheTarget)
{
    ClearAll(0xFF0000FF);
    // The second argument is the vertex colour at stage 0. Colour and alpha are chosen separately,
    // and both must come from the vertex because the blend factor is the source alpha.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawRect(0, 0, 32, 64, 0x80FF0000);
    // The factors change between two draws in the same frame, so the first draw must keep the
    // blending that was set when it was issued.
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    DrawRect(32, 0, 64, 64, 0xFF00FF00);
    // Alpha 0x80 is 128/255: red becomes 255 * 128/255 = 0x80 and blue 255 * 127/255 = 0x7F, with
    // a tolerance of 2 for rounding. The stored alpha is blended as well, so it is forced to 0xFF
    // before comparing.
    EXPECT_COLOR_NEAR(Pixel(10, 10) | 0xFF000000, 0xFF80007F, 2);
    // With both factors one, green is added to the blue already there: 0x00FF00 + 0x0000FF =
    // 0x00FFFF. This is exact, so no tolerance is needed.
    EXPECT_EQ(Pixel(40, 10), 0xFF00FFFFu);
}

TEST_F(DrawTest, AlphaTestDropsPixelsThatFailTheComparison)
{
    ClearAll(0xFF000000);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRS_ALPHAREF, 0x80);
    m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // The two alphas lie on either side of the reference: 0x7F fails GREATEREQUAL against 0x80 and
    // 0x80 just passes.
    DrawRect(0, 0, 32, 32, 0x7FFFFFFF);
    DrawRect(32, 0, 64, 32, 0x80FFFFFF);
    // With LESS the alpha that failed before now passes, which shows that the function is really
    // used.
    m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);
    DrawRect(0, 32, 32, 64, 0x7FFF0000);
    m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // Alpha 0 is drawn once the test is off, because blending is off too and alpha then has no say
    // in the colour.
    DrawRect(32, 32, 64, 64, 0x00FF0000);
    EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(Pixel(40, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(10, 40) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(40, 40) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(DrawTest, CullModesDropClockwiseOrCounterClockwiseTriangles)
{
    UseClipSpace();
    m_pDevice->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    struct CVertex
    {
        float x, y, z;
        D3DCOLOR color;
    };
    // On the screen: top left, top right, bottom left is clockwise.
    const CVertex clockwise[3] = {
        {-1, 1, 0.5f, 0xFFFFFFFF}, {1, 1, 0.5f, 0xFFFFFFFF}, {-1, -1, 0.5f, 0xFFFFFFFF}};
    // Exchanging the last two vertices reverses the winding and covers the same pixels, so one
    // probe serves both triangles.
    const CVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    struct CCase
    {
        DWORD m_nCull;
        bool m_bClockwiseDrawn;
        bool m_bCounterDrawn;
    };
    // The mode names the winding that is dropped, not the one that is kept: D3DCULL_CCW draws the
    // clockwise triangle only.
    const CCase cases[] = {
        {D3DCULL_NONE, true, true},
        {D3DCULL_CCW, true, false},
        {D3DCULL_CW, false, true},
    };
    for (const CCase& c : cases)
    {
        m_pDevice->SetRenderState(D3DRS_CULLMODE, c.m_nCull);
        for (int winding = 0; winding < 2; ++winding)
        {
            // A clear before each draw stops a triangle from an earlier case from passing for the
            // current one.
            ClearAll(0xFF000000);
            m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, winding == 0 ? clockwise : counter,
                                       sizeof(CVertex));
            const bool expected = winding == 0 ? c.m_bClockwiseDrawn : c.m_bCounterDrawn;
            // The triangle fills the upper left half of the target, and (8, 8) is well inside it,
            // away from the diagonal.
            EXPECT_EQ(Pixel(8, 8), expected ? 0xFFFFFFFFu : 0xFF000000u)
                << "cull " << c.m_nCull << " winding " << winding;
        }
    }
}

TEST_F(DrawTest, DepthTestKeepsTheNearerSurfaceUnlessDisabled)
{
    ClearAll(0xFF000000);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    // This draw puts 0.25 in the depth buffer over the whole target, and the next two are tested
    // against it.
    DrawRect(0, 0, 64, 64, 0xFF0000FF, 0.25f);
    DrawRect(0, 0, 32, 64, 0xFFFF0000, 0.75f);  // behind: hidden
    DrawRect(32, 0, 64, 64, 0xFF00FF00, 0.25f); // equal depth passes (LESSEQUAL)
    EXPECT_EQ(Pixel(10, 10), 0xFF0000FFu);
    EXPECT_EQ(Pixel(40, 10), 0xFF00FF00u);

    m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // Depth 0.9 is behind the stored 0.25 and shows only because testing is off.
    DrawRect(0, 0, 16, 16, 0xFFFFFF00, 0.9f);
    EXPECT_EQ(Pixel(4, 4), 0xFFFFFF00u);

    // Without depth writes a far surface stays testable against the old depth.
    m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // This passes against 0.25 but leaves 0.25 in the buffer.
    DrawRect(0, 32, 64, 64, 0xFFFFFFFF, 0.1f);
    m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // Depth 0.2 passes against the kept 0.25. Had the draw before written its 0.1, this one would
    // fail and the pixel would stay white.
    DrawRect(0, 32, 64, 64, 0xFF00FFFF, 0.2f);
    EXPECT_EQ(Pixel(10, 40), 0xFF00FFFFu);
}

TEST_F(DrawTest, StencilCountsAndMasksLaterDrawing)
{
    ClearAll(0xFF000000);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    // Depth testing is off so that only the stencil decides which pixels are drawn.
    m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_pDevice->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    m_pDevice->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    // The counting passes change the stencil alone. The colour mask has to be restored before the
    // masked draw, or that would leave no colour either.
    m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    DrawRect(0, 0, 32, 64, 0xFFFFFFFF);
    DrawRect(0, 0, 16, 64, 0xFFFFFFFF); // left quarter counts 2
    m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    EXPECT_EQ(Pixel(20, 20), 0xFF000000u) << "colour writes were off";

    m_pDevice->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    m_pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    // The stencil now holds 2 in columns 0 to 15, 1 in columns 16 to 31 and 0 in the right half.
    // EQUAL with reference 1 lets only the middle band through, and KEEP leaves the counts
    // unchanged.
    m_pDevice->SetRenderState(D3DRS_STENCILREF, 1);
    DrawRect(0, 0, 64, 64, 0xFF00FF00);
    EXPECT_EQ(Pixel(8, 8), 0xFF000000u);
    EXPECT_EQ(Pixel(20, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(40, 8), 0xFF000000u);
}

TEST_F(DrawTest, DrawsCheckTheirBuffersAndTheUserCallsUnsetTheStream)
{
    IDirect3DVertexBuffer8* buffer = nullptr;
    // The buffer holds exactly four vertices, just what a strip of two triangles needs. Its
    // contents are never written, since only the return codes matter here.
    ASSERT_EQ(m_pDevice->CreateVertexBuffer(4 * sizeof(CScreenVertex), D3DUSAGE_WRITEONLY, kScreenFvf,
                                            D3DPOOL_SYSTEMMEM, &buffer),
              D3D_OK);
    m_pDevice->SetVertexShader(kScreenFvf);
    EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL) << "no stream";
    m_pDevice->SetStreamSource(0, buffer, sizeof(CScreenVertex));
    EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    // Starting at vertex 1, the strip would need vertices 1 to 4, and the last valid one is 3.
    EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL) << "past the end";
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 1), D3DERR_INVALIDCALL)
        << "no indices";

    DrawRect(0, 0, 4, 4, 0xFFFFFFFF);
    // Both outputs start with values that differ from the expected ones, so null and 0 must have
    // been stored by the call.
    IDirect3DVertexBuffer8* stream = buffer;
    UINT stride = 1;
    m_pDevice->GetStreamSource(0, &stream, &stride);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(stride, 0u);
    // The count reaches 0 because the device no longer holds the buffer as its stream.
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(DrawTest, ABackBufferSmallerThanTheWindowIsItsOwnTarget)
{
    // The back buffer is 16 by 8 while the window keeps its own larger size. The target and the
    // default viewport must follow the back buffer.
    ASSERT_EQ(Recreate(Parameters(m_hWindow, true, 16, 8)), D3D_OK);
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(m_pDevice->GetRenderTarget(&target), D3D_OK);
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    target->Release();
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(desc.Height, 8u);
    D3DVIEWPORT8 viewport;
    m_pDevice->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 16u);
    EXPECT_EQ(viewport.Height, 8u);

    ClearAll(0xFF000000);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    // The quad covers a quarter of the small target. The pixels at (7, 3), (8, 3) and (7, 4) show
    // that coordinates are in back buffer pixels and are not scaled to the window.
    DrawRect(0, 0, 8, 4, 0xFFFF0000);
    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(7, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(8, 3), 0xFF000000u);
    EXPECT_EQ(Pixel(7, 4), 0xFF000000u);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // Left edge 8 plus width 9 is 17, one column more than the target has.
    const D3DVIEWPORT8 tooWide = {8, 0, 9, 8, 0.0f, 1.0f};
    EXPECT_EQ(m_pDevice->SetViewport(&tooWide), D3DERR_INVALIDCALL);
}

TEST_F(DrawTest, ViewportDepthRangeIsClampedToZeroToOne)
{
    struct CCase
    {
        float m_fMinZ, m_fMaxZ, m_fWantMin, m_fWantMax;
    };
    // Each row gives the range asked for, then the range expected back. In the second row clamping
    // yields 1..1, and the full 0..1 is used instead. In the last row the range was empty before
    // clamping, so it is left alone.
    const CCase cases[] = {
        {0.25f, 0.75f, 0.25f, 0.75f},
        {1.0f, 20000.0f, 0.0f, 1.0f}, // a range outside 0..1 that clamping empties
        {-1.0f, 0.5f, 0.0f, 0.5f},
        {0.0f, 0.0f, 0.0f, 0.0f}, // an empty range as given stays
    };
    for (const CCase& c : cases)
    {
        const D3DVIEWPORT8 viewport = {0, 0, kSize, kSize, c.m_fMinZ, c.m_fMaxZ};
        ASSERT_EQ(m_pDevice->SetViewport(&viewport), D3D_OK);
        D3DVIEWPORT8 got;
        m_pDevice->GetViewport(&got);
        EXPECT_EQ(got.MinZ, c.m_fWantMin) << c.m_fMinZ << ".." << c.m_fMaxZ;
        EXPECT_EQ(got.MaxZ, c.m_fWantMax) << c.m_fMinZ << ".." << c.m_fMaxZ;
    }
}
} // namespace
