/*
 * Darkens the parts of the picture that lie inside shadow volumes. For a caster, Render counts
 * volume faces in the stencil buffer, then draws a quad over the whole back buffer that multiplies
 * the picture wherever the count isn't 0. Create must have made the quad first, or Render draws
 * nothing. The scene has to be drawn before, since its depth decides which faces count.
 */
#include "render_d3d8/stencil_shadow_dx81.h"

#include "core/world_private.h"
#include "engine3d/camera.h"
#include "render_d3d8/engine_dx81.h"

#include <cstring>

namespace
{
constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr UINT kQuadStride = 20;

// The field order is the one the format code demands: transformed position, then colour.
struct CQuadVertex
{
    float x, y, z, rhw;
    DWORD colour;
};
static_assert(sizeof(CQuadVertex) == kQuadStride, "quad vertices are 20 bytes");

// The count is in points, not triangles: 36 points make 12 triangles, 12 bytes a point.
// DrawPrimitiveUP leaves stream 0 unset, so Render binds the quad's buffer after the volumes.
void DrawTriangles(IDirect3DDevice8* device, const float* points, uint32_t count)
{
    device->SetVertexShader(D3DFVF_XYZ);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, count / 3, points, 12);
}

// The count changes just where a face passes the depth test; hidden faces keep it.
void StencilPass(IDirect3DDevice8* device, DWORD pass, DWORD cull)
{
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    device->SetRenderState(D3DRS_STENCILPASS, pass);
    device->SetRenderState(D3DRS_CULLMODE, cull);
}
} // namespace

C3DStencilShadowDX81::~C3DStencilShadowDX81()
{
    ReleaseQuad();
}

void C3DStencilShadowDX81::ReleaseQuad()
{
    if (m_pQuad != nullptr)
        m_pQuad->Release();
    m_pQuad = nullptr;
}

void C3DStencilShadowDX81::FillQuad(IDirect3DDevice8* device)
{
    // Pre-transformed vertices are back-buffer pixels.
    float width = m_pPrivate->m_nVirtualWidth;
    // The virtual size is the fallback when the back buffer can't be asked.
    float height = m_pPrivate->m_nVirtualHeight;
    IDirect3DSurface8* back = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back)) && back != nullptr)
    {
        D3DSURFACE_DESC desc;
        if (SUCCEEDED(back->GetDesc(&desc)))
        {
            width = static_cast<float>(desc.Width);
            height = static_cast<float>(desc.Height);
        }
        // GetBackBuffer adds a reference, and one left over would make a later device reset fail.
        back->Release();
    }
    // Strip order: at 640 by 480 the corners are (0,480), (0,0), (640,480), (640,0). The first
    // triangle runs clockwise, so it survives the counterclockwise culling Render sets. A z of 0
    // is the nearest depth, as the depth test is still on.
    const CQuadVertex vertices[4] = {{0, height, 0, 1, 0xFF000000},
                                     {0, 0, 0, 1, 0xFF000000},
                                     {width, height, 0, 1, 0xFF000000},
                                     {width, 0, 0, 1, 0xFF000000}};
    BYTE* memory = nullptr;
    if (SUCCEEDED(m_pQuad->Lock(0, 0, &memory, 0)) && memory != nullptr)
    {
        std::memcpy(memory, vertices, sizeof(vertices));
        m_pQuad->Unlock();
    }
}

ResultCode C3DStencilShadowDX81::Create(uint32_t casterCount, uint32_t value)
{
    if (Failed(C3DStencilShadow::Create(casterCount, value)))
        return RESULT_FAIL;
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    ReleaseQuad();
    // Direct3D restores managed buffers after a reset, so the quad needs no handling of a lost
    // device.
    if (device == nullptr || FAILED(device->CreateVertexBuffer(4 * kQuadStride, D3DUSAGE_WRITEONLY, kQuadFvf,
                                                               D3DPOOL_MANAGED, &m_pQuad)))
    {
        m_pQuad = nullptr;
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode C3DStencilShadowDX81::Release()
{
    ReleaseQuad();
    return Failed(C3DStencilShadow::Release()) ? RESULT_FAIL : RESULT_OK;
}

// An unknown caster, one without side points, or a missing device or quad counts as success with
// nothing drawn.
ResultCode C3DStencilShadowDX81::Render(uint32_t index)
{
    const C3DShadowCaster* caster = GetCaster(index);
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    if (caster == nullptr || caster->m_nSideCount == 0 || device == nullptr || m_pQuad == nullptr)
        return RESULT_OK;
    auto state = [&](D3DRENDERSTATETYPE type, DWORD value) { device->SetRenderState(type, value); };
    auto stage = [&](DWORD s, D3DTEXTURESTAGESTATETYPE type, DWORD value)
    { device->SetTextureStageState(s, type, value); };

    // The volumes are in world space, whatever projection the last draw left.
    C3DEngineDX81Data* data = DX81Data(m_pPrivate);
    if (data != nullptr && data->m_pEngine != nullptr && data->m_pEngine->GetCamera() != nullptr)
        data->m_pEngine->GetCamera()->Set3DProjection();
    D3DMATRIX matrix;
    std::memcpy(&matrix, m_mMatrix, sizeof(matrix));
    device->SetTransform(D3DTS_WORLD, &matrix);

    state(D3DRS_LIGHTING, 0);
    state(D3DRS_COLORVERTEX, 1);
    state(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    state(D3DRS_ALPHAREF, 1);
    device->SetTexture(0, nullptr);
    state(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    state(D3DRS_FILLMODE, D3DFILL_SOLID);
    state(D3DRS_STENCILENABLE, 1);
    state(D3DRS_ZENABLE, 1);
    // The volumes must not hide one another or change the scene's depth, and with colour writes
    // off they touch the stencil alone.
    state(D3DRS_ZWRITEENABLE, 0);
    state(D3DRS_COLORWRITEENABLE, 0);
    stage(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    stage(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    state(D3DRS_STENCILMASK, 0xFFFFFFFF);
    state(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
    state(D3DRS_STENCILREF, 1);

    // For faces wound clockwise from outside, the first pass adds 1 for front faces and the second
    // takes 1 away for back faces. A surface inside the volume hides the back face and keeps 1;
    // one behind the volume gets 1 and loses it again; one in front stays at 0. The order matters:
    // DECRSAT stops at 0, so subtracting first would lose counts.
    const struct
    {
        DWORD m_nPass;
        DWORD m_nCull;
    } passes[2] = {{D3DSTENCILOP_INCR, D3DCULL_CCW}, {D3DSTENCILOP_DECRSAT, D3DCULL_CW}};
    for (const auto& pass : passes)
    {
        StencilPass(device, pass.m_nPass, pass.m_nCull);
        DrawTriangles(device, caster->m_pSidePoints, caster->m_nSideCount);
        if (caster->m_nCapCount != 0)
        {
            StencilPass(device, pass.m_nPass, pass.m_nCull);
            DrawTriangles(device, caster->m_pCapPoints, caster->m_nCapCount);
        }
    }

    state(D3DRS_ALPHABLENDENABLE, 1);
    // Turns the four colour channels back on for the quad.
    state(D3DRS_COLORWRITEENABLE, 0xF);
    state(D3DRS_LIGHTING, 0);
    state(D3DRS_TEXTUREFACTOR, m_nValue);
    stage(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    // The result is source times picture: a channel of 0x80 in m_nValue turns 200 into about 100.
    state(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR);
    state(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    // Reference 0 with not-equal skips the pixels whose count came back to 0.
    state(D3DRS_STENCILREF, 0);
    state(D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL);
    state(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    state(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    // Each caster darkens its own pixels once: the count goes back to 0 where it darkened.
    state(D3DRS_STENCILPASS, D3DSTENCILOP_ZERO);
    state(D3DRS_CULLMODE, D3DCULL_CCW);
    // Filled again at each call, so the quad follows a changed back buffer size.
    FillQuad(device);
    device->SetVertexShader(kQuadFvf);
    device->SetStreamSource(0, m_pQuad, kQuadStride);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

    // Puts back blending, stencil and depth writes, so later draws don't inherit the shadow's
    // setup.
    state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    state(D3DRS_ALPHABLENDENABLE, 0);
    state(D3DRS_STENCILENABLE, 0);
    state(D3DRS_ZWRITEENABLE, 1);

    // Shows the volumes as white lines. Culling is off so that edges of both face directions
    // appear, and the world matrix set above still applies, since the quad didn't need it changed.
    if (m_bShowConstruct)
    {
        stage(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
        stage(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        state(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
        state(D3DRS_CULLMODE, D3DCULL_NONE);
        state(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
        DrawTriangles(device, caster->m_pSidePoints, caster->m_nSideCount);
        if (caster->m_nCapCount != 0)
            DrawTriangles(device, caster->m_pCapPoints, caster->m_nCapCount);
        state(D3DRS_FILLMODE, D3DFILL_SOLID);
    }
    return RESULT_OK;
}
