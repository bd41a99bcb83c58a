// The D3DX helpers on the device: texture creation and surface copies with
// their filters, from the back buffer and between textures.
#include "tests/platform/d3d8/device_fixture.h"

namespace
{
// Reads results straight out of the texture by locking it, so the copies are checked without
// drawing the texture.
class D3dxTest : public CDeviceFixture
{
protected:
    // The texel of level 0 as ARGB (32-bit formats only).
    DWORD Texel(IDirect3DTexture8* texture, UINT x, UINT y)
    {
        D3DLOCKED_RECT locked;
        // A failed lock reads as 0. The tests expect only nonzero texels from this helper, so a
        // failure can't pass for a match.
        if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
            return 0;
        // Pitch is in bytes and may exceed the width times four, so the row is found in bytes
        // first and x then counts in 32-bit words.
        const DWORD value =
            reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x];
        texture->UnlockRect(0);
        return value;
    }
};

TEST_F(D3dxTest, CreateTextureKeepsSizesAndFindsASampledFormat)
{
    IDirect3DTexture8* texture = nullptr;
    // Neither 1000 nor 700 is a power of two, and both must come back unrounded.
    ASSERT_EQ(D3DXCreateTexture(m_pDevice, 1000, 700, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 1000u);
    EXPECT_EQ(desc.Height, 700u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    texture->Release();

    // Zero levels asks for the full chain, and the depth format is expected to give way to an ARGB
    // one.
    ASSERT_EQ(D3DXCreateTexture(m_pDevice, 16, 4, 0, 0, D3DFMT_D24S8, D3DPOOL_MANAGED, &texture), D3D_OK);
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    // The levels are 16 x 4, 8 x 2, 4 x 1, 2 x 1 and 1 x 1; the height stops at 1 while the width
    // goes on halving. They are numbered 0 to 4, so level 5 is refused below.
    EXPECT_EQ(texture->GetLevelCount(), 5u) << "16 x 4 down to 1 x 1";
    texture->GetLevelDesc(4, &desc);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(desc.Height, 1u);
    EXPECT_EQ(texture->GetLevelDesc(5, &desc), D3DERR_INVALIDCALL);
    texture->Release();
    EXPECT_EQ(D3DXCreateTexture(nullptr, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
}

TEST_F(D3dxTest, BackBufferCopiesIntoATextureScaledByTheFilter)
{
    // Green band on top; below it red up to x = 33, then blue.
    ClearAll(0xFF0000FF);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    DrawRect(0, 0, 33, 64, 0xFFFF0000);
    // Drawn last, at the same depth as the red rectangle. The default depth test lets equal depths
    // pass, so green covers red in the top eight rows.
    DrawRect(0, 0, 64, 8, 0xFF00FF00);
    IDirect3DSurface8* target = nullptr;
    ASSERT_EQ(m_pDevice->GetRenderTarget(&target), D3D_OK);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(m_pDevice, 32, 32, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    IDirect3DSurface8* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);

    // The 64 x 64 target shrinks to 32 x 32, so each texel averages a block of 2 x 2 pixels.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, target, nullptr, nullptr,
                                         D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER, 0),
              D3D_OK);
    EXPECT_EQ(Texel(texture, 0, 0), 0xFF00FF00u) << "top row first";
    EXPECT_EQ(Texel(texture, 0, 31), 0xFFFF0000u);
    EXPECT_EQ(Texel(texture, 15, 31), 0xFFFF0000u);
    // Texel 16 covers columns 32 and 33. Red ends before x = 33, so one column is red and the
    // other blue. Half of 255 is 127.5, hence the tolerance of 1.
    EXPECT_COLOR_NEAR(Texel(texture, 16, 31), 0xFF800080u, 1) << "half red, half blue";
    EXPECT_EQ(Texel(texture, 31, 31), 0xFF0000FFu);

    ASSERT_EQ(
        D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, target, nullptr, nullptr, D3DX_FILTER_POINT, 0),
        D3D_OK);
    // Point sampling takes one pixel without mixing: the centre of texel 16 lies at 16.5 * 2 = 33,
    // the first blue column.
    EXPECT_EQ(Texel(texture, 16, 31), 0xFF0000FFu);

    // Into a part of the texture, from a part of the target, unscaled.
    const RECT from = {0, 56, 4, 64}, to = {28, 24, 32, 32};
    ClearAll(0xFFFFFF00);
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(level, nullptr, &to, target, nullptr, &from, D3DX_FILTER_NONE, 0),
              D3D_OK);
    EXPECT_EQ(Texel(texture, 28, 24), 0xFFFFFF00u);
    // Texel 27 is just left of the copied part and must keep the blue of the point-sampled copy,
    // although the target itself is yellow by now.
    EXPECT_EQ(Texel(texture, 27, 24), 0xFF0000FFu);
    // One pixel wider than the target.
    const RECT outside = {0, 0, 65, 1};
    EXPECT_EQ(
        D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, target, nullptr, &outside, D3DX_FILTER_NONE, 0),
        D3DERR_INVALIDCALL);
    level->Release();
    target->Release();
    texture->Release();
}

TEST_F(D3dxTest, CopiesConvertFormatsAndHonourTheColourKey)
{
    const DWORD texels[2] = {0xFF00FF00, 0x80FF8000};
    IDirect3DTexture8* source = MakeTexture(2, 1, D3DFMT_A8R8G8B8, texels);
    IDirect3DTexture8* destination = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(2, 1, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &destination), D3D_OK);
    IDirect3DSurface8* from = nullptr;
    IDirect3DSurface8* to = nullptr;
    source->GetSurfaceLevel(0, &from);
    destination->GetSurfaceLevel(0, &to);
    // The key is given as ARGB and equals the first source texel, alpha included.
    ASSERT_EQ(D3DXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, nullptr, D3DX_FILTER_NONE,
                                         0xFF00FF00),
              D3D_OK);
    D3DLOCKED_RECT locked;
    destination->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    const WORD* out = static_cast<const WORD*>(locked.pBits);
    EXPECT_EQ(out[0], 0x0000) << "the colour key became transparent black";
    // Each channel keeps its upper four bits: 80, FF, 80 and 00 become 8, F, 8 and 0.
    EXPECT_EQ(out[1], 0x8F80);
    destination->UnlockRect(0);
    from->Release();
    to->Release();
    source->Release();
    destination->Release();
}

TEST_F(D3dxTest, ALockedBackBufferIsWrittenBackUnlessReadOnly)
{
    ClearAll(0xFF000000);
    IDirect3DSurface8* target = nullptr;
    m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &target);
    D3DLOCKED_RECT locked;
    // Covers only the pixel at x = 3, y = 2, so pBits points straight at it.
    const RECT pixel = {3, 2, 4, 3};
    ASSERT_EQ(target->LockRect(&locked, &pixel, 0), D3D_OK);
    // The write below still goes through the first lock's pointer, so the refused call must leave
    // the structure and that lock as they were.
    EXPECT_EQ(target->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL) << "already locked";
    *static_cast<DWORD*>(locked.pBits) = 0xFF123456;
    ASSERT_EQ(target->UnlockRect(), D3D_OK);
    EXPECT_EQ(Pixel(3, 2), 0xFF123456u);
    EXPECT_EQ(Pixel(4, 2), 0xFF000000u);
    // A write under a read-only lock must be dropped at the unlock, so the pixel keeps its earlier
    // value.
    target->LockRect(&locked, &pixel, D3DLOCK_READONLY);
    *static_cast<DWORD*>(locked.pBits) = 0xFFFFFFFF;
    target->UnlockRect();
    EXPECT_EQ(Pixel(3, 2), 0xFF123456u);
    target->Release();

    D3DPRESENT_PARAMETERS pp = Parameters(m_hWindow, true, kSize, kSize);
    // Parameters() asks for a lockable back buffer; without that flag even a read-only lock must
    // fail. Pixel() and ReadBack() can't be used on this device for the same reason.
    pp.Flags = 0;
    ASSERT_EQ(Recreate(pp), D3D_OK);
    m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &target);
    EXPECT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3DERR_INVALIDCALL) << "not lockable";
    target->Release();
}
} // namespace
