// The Direct3D object (modes, checks, capabilities, device creation) and
// the references that resources hold on their device.
#include "tests/platform/d3d8/device_fixture.h"

namespace
{
// The fixture supplies m_pDirect3D, m_pDevice and m_hWindow. The reference counts tested below
// hold only while nothing but the fixture keeps a reference to the device.
class Direct3DTest : public CDeviceFixture
{
};

TEST_F(Direct3DTest, OnlyTheSdkVersionMakesTheObject)
{
    // One version below the SDK's own is enough to be refused, and the refusal is a null pointer
    // rather than an error code.
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION - 1), nullptr);
}

TEST_F(Direct3DTest, TheAdapterListsTheDesktopModeInBothDepths)
{
    D3DDISPLAYMODE desktop;
    ASSERT_EQ(m_pDirect3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    EXPECT_GT(desktop.Width, 0u);
    // With one adapter, 0 is the only valid index. The loop below still compares against desktop,
    // so this refused call must leave its fields as they were.
    EXPECT_EQ(m_pDirect3D->GetAdapterDisplayMode(1, &desktop), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDirect3D->GetAdapterCount(), 1u);

    const UINT count = m_pDirect3D->GetAdapterModeCount(D3DADAPTER_DEFAULT);
    bool found32 = false, found16 = false;
    for (UINT i = 0; i < count; ++i)
    {
        D3DDISPLAYMODE mode;
        ASSERT_EQ(m_pDirect3D->EnumAdapterModes(D3DADAPTER_DEFAULT, i, &mode), D3D_OK);
        if (mode.Width == desktop.Width && mode.Height == desktop.Height)
        {
            // More than one mode can have the desktop's size, so a match is kept once found and a
            // later mode in the other format does not clear it.
            found32 = found32 || mode.Format == D3DFMT_X8R8G8B8;
            found16 = found16 || mode.Format == D3DFMT_R5G6B5;
        }
    }
    EXPECT_TRUE(found32);
    EXPECT_TRUE(found16);
    D3DDISPLAYMODE mode;
    // Valid mode indices run from 0 to count - 1, so count itself is the first one refused.
    EXPECT_EQ(m_pDirect3D->EnumAdapterModes(D3DADAPTER_DEFAULT, count, &mode), D3DERR_INVALIDCALL);
}

TEST_F(Direct3DTest, ChecksAnswerForTheFormatsTheDeviceHas)
{
    struct CCase
    {
        DWORD m_nUsage;
        D3DRESOURCETYPE m_eType;
        D3DFORMAT m_eFormat;
        HRESULT m_nExpected;
    };
    // The answer depends on usage and format together: D24S8 is refused as a plain texture but
    // accepted as a depth surface, while A8R8G8B8 is the other way round. It is also refused as a
    // render target texture.
    const CCase cases[] = {
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8L8, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8, D3D_OK},
        {0, D3DRTYPE_TEXTURE, D3DFMT_D24S8, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, D3D_OK},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(m_pDirect3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, c.m_nUsage, c.m_eType,
                                                 c.m_eFormat),
                  c.m_nExpected)
            << c.m_eFormat;
    EXPECT_EQ(m_pDirect3D->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
    EXPECT_EQ(m_pDirect3D->CheckDeviceType(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, TRUE),
              D3D_OK);
    // The same windowed-or-not query that passes for displayable formats must fail for A8, which
    // holds no colour.
    EXPECT_EQ(m_pDirect3D->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8, TRUE),
              D3DERR_NOTAVAILABLE);
}

TEST_F(Direct3DTest, CapsOfferWhatTheRendererTests)
{
    D3DCAPS8 caps;
    ASSERT_EQ(m_pDevice->GetDeviceCaps(&caps), D3D_OK);
    // The mask lists the stencil operations that must be present. Comparing the masked value with
    // the whole mask demands every bit, yet lets the device report further ones.
    const DWORD stencil = D3DSTENCILCAPS_DECR | D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INCR |
                          D3DSTENCILCAPS_INVERT | D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_REPLACE |
                          D3DSTENCILCAPS_ZERO;
    EXPECT_EQ(caps.StencilCaps & stencil, stencil);
    EXPECT_GE(caps.MaxTextureWidth, 2048u);
    EXPECT_GE(caps.MaxTextureHeight, 2048u);
    EXPECT_NE(caps.RasterCaps & D3DPRASTERCAPS_FOGTABLE, 0u);
    EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(1, 4));
    // The same limits can be asked of the adapter without a device, and both answers must agree.
    D3DCAPS8 adapterCaps;
    ASSERT_EQ(m_pDirect3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &adapterCaps), D3D_OK);
    EXPECT_EQ(adapterCaps.MaxTextureWidth, caps.MaxTextureWidth);
}

TEST_F(Direct3DTest, CreateDeviceRefusesBadArguments)
{
    // These parameters are valid, so each refusal below comes from the one thing that is changed
    // in that call.
    D3DPRESENT_PARAMETERS pp = Parameters(m_hWindow, true, kSize, kSize);
    IDirect3DDevice8* device = nullptr;
    EXPECT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, m_hWindow, 0, &pp, &device), D3DERR_INVALIDCALL)
        << "no vertex processing chosen";
    EXPECT_EQ(m_pDirect3D->CreateDevice(
                  0, D3DDEVTYPE_HAL, m_hWindow,
                  D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device),
              D3DERR_INVALIDCALL);
    // The window can come from the parameters or from the focus window argument, so both must be
    // null to leave the device without one.
    pp.hDeviceWindow = nullptr;
    EXPECT_EQ(
        m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &pp, &device),
        D3DERR_INVALIDCALL)
        << "no window";
    // The parameters are built afresh to restore the window, which leaves the back buffer format
    // as the only fault.
    pp = Parameters(m_hWindow, true, kSize, kSize);
    pp.BackBufferFormat = D3DFMT_A8;
    EXPECT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_REF, m_hWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                        &pp, &device),
              D3DERR_INVALIDCALL);
    // All the calls share this pointer, so it also shows that no refused call stored a device.
    EXPECT_EQ(device, nullptr);
}

TEST_F(Direct3DTest, ResourcesHoldTheirDevice)
{
    // AddRef and Release return the new count. The pair reads the count, 1 at the start, without
    // changing it.
    EXPECT_EQ(m_pDevice->AddRef(), 2u);
    EXPECT_EQ(m_pDevice->Release(), 1u);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    IDirect3DSurface8* level = nullptr;
    texture->GetSurfaceLevel(0, &level);
    // The count is 1 for the fixture, 1 for the texture and 1 for this AddRef. The surface level
    // adds nothing of its own.
    EXPECT_EQ(m_pDevice->AddRef(), 3u);
    m_pDevice->Release();
    // A texture still set keeps working after its last release.
    m_pDevice->SetTexture(0, texture);
    // The level and its texture share one count: 2 after GetSurfaceLevel, 1 after this release and
    // 0 after the next.
    EXPECT_EQ(level->Release(), 1u);
    EXPECT_EQ(texture->Release(), 0u);
    // The texture is still set on stage 0 but no longer counts towards the device, which is back
    // to 1 before this AddRef.
    EXPECT_EQ(m_pDevice->AddRef(), 2u);
    m_pDevice->Release();
    IDirect3DBaseTexture8* set = nullptr;
    m_pDevice->GetTexture(0, &set);
    EXPECT_NE(set, nullptr);
    // GetTexture added a reference for the caller, which has to be given back.
    set->Release();
    m_pDevice->SetTexture(0, nullptr);
}

TEST_F(Direct3DTest, TheGammaRampIsKept)
{
    D3DGAMMARAMP ramp;
    m_pDevice->GetGammaRamp(&ramp);
    // The starting ramp is linear: entry i holds i * 257, so entry 1 is 257 and entry 255 is
    // 65535.
    EXPECT_EQ(ramp.red[255], 65535);
    EXPECT_EQ(ramp.green[1], 257);
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = 65535;
    m_pDevice->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
    D3DGAMMARAMP back;
    m_pDevice->GetGammaRamp(&back);
    // A linear ramp has 0 at entry 0, so 65535 here can only come from the ramp just set.
    EXPECT_EQ(back.blue[0], 65535);
}
} // namespace
