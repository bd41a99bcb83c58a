// The lost device of a full-screen window that loses the activation, and
// Reset with new presentation parameters.
#include "tests/platform/d3d8/device_fixture.h"

namespace
{
// Losing the device is tied to full screen here. Tests that need it must first recreate the
// fixture's device, which starts out windowed.
class LostDeviceTest : public CDeviceFixture
{
protected:
    // The false argument asks for full screen.
    D3DPRESENT_PARAMETERS FullScreen() const { return Parameters(m_hWindow, false, kSize, kSize); }
};

TEST_F(LostDeviceTest, FullScreenDeviceIsLostWhileMinimisedAndResetsWhenActiveAgain)
{
    ASSERT_EQ(Recreate(FullScreen()), D3D_OK);
    ASSERT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
    const DWORD red = 0xFFFF0000;
    // One resource from each pool is made: the managed texture must survive the reset, while the
    // default-pool buffer must be released before it.
    IDirect3DTexture8* managed = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &red, D3DPOOL_MANAGED);
    ASSERT_NE(managed, nullptr);
    IDirect3DVertexBuffer8* video = nullptr;
    ASSERT_EQ(m_pDevice->CreateVertexBuffer(256, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &video), D3D_OK);
    // This differs from the default on purpose, so that the check after the reset can tell a
    // restored state from an untouched one.
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    ShowWindow(m_hWindow, SW_MINIMIZE);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS pp = FullScreen();
    // Reset is refused while the window is still minimised. It has to wait until
    // TestCooperativeLevel answers D3DERR_DEVICENOTRESET.
    EXPECT_EQ(m_pDevice->Reset(&pp), D3DERR_DEVICELOST);
    EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK) << "calls go on while lost";
    DrawRect(0, 0, 4, 4, 0xFFFFFFFF);

    ShowWindow(m_hWindow, SW_RESTORE);
    // Being active again does not bring the device back by itself. It only moves from lost to
    // waiting for a reset.
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(m_pDevice->Reset(&pp), D3DERR_INVALIDCALL) << "a default-pool buffer is alive";
    // A refused reset leaves the device in the same state, so it can be tried again once the
    // buffer is gone.
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(video->Release(), 0u);
    ASSERT_EQ(m_pDevice->Reset(&pp), D3D_OK);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
    DWORD cull = 0;
    m_pDevice->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CCW)) << "states are back to their defaults";

    // The managed texture draws as before.
    ClearAll(0xFF000000);
    m_pDevice->SetTexture(0, managed);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // The rectangle is white, so red at the pixel must come from the texture, whose contents were
    // not loaded again after the reset.
    DrawRect(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    m_pDevice->SetTexture(0, nullptr);
    managed->Release();
}

TEST_F(LostDeviceTest, ActivatingAnotherWindowLosesItToo)
{
    ASSERT_EQ(Recreate(FullScreen()), D3D_OK);
    HWND other = MakeWindow(16, 16);
    ASSERT_NE(other, nullptr);
    // The test depends on the new window having taken the activation. If it had not, the device
    // would have no reason to be lost.
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
    SetForegroundWindow(m_hWindow);
    // Giving the activation back has the same effect as restoring a minimised window: a reset is
    // due.
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS pp = FullScreen();
    EXPECT_EQ(m_pDevice->Reset(&pp), D3D_OK);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
}

TEST_F(LostDeviceTest, DestroyedFullScreenWindowLeavesTheDeviceReadyToResetOntoANewWindow)
{
    // Alt+Enter from full screen: the old window goes, a window takes its place.
    ASSERT_EQ(Recreate(FullScreen()), D3D_OK);
    DestroyWindow(m_hWindow);
    // There is no window left to wait for, so the device asks for a reset at once, though
    // presenting still answers that it is lost.
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    HWND replacement = MakeWindow(kSize, kSize);
    // The reset changes the window and the mode together. A size of 0 by 0 takes the client area
    // of the new window.
    D3DPRESENT_PARAMETERS pp = Parameters(replacement, true, 0, 0);
    ASSERT_EQ(m_pDevice->Reset(&pp), D3D_OK);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
    ClearAll(0xFF0000FF);
    EXPECT_EQ(Pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(LostDeviceTest, AWindowedDeviceIsNeverLost)
{
    // The same step that loses a full-screen device must leave a windowed one working,
    // presentation included.
    ShowWindow(m_hWindow, SW_MINIMIZE);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(LostDeviceTest, ResetMovesToANewWindowWithTheNewSize)
{
    // Switching to full screen re-creates the window: the old one goes first.
    HWND replacement = MakeWindow(kSize, kSize);
    // The device is still bound to the old window when that goes. It is windowed at this point,
    // and the reset below must not need the old window.
    DestroyWindow(m_hWindow);
    // The size differs from the window's client area, so the checks can tell which of the two the
    // back buffer and the display mode follow.
    D3DPRESENT_PARAMETERS pp = Parameters(replacement, false, 48, 32);
    ASSERT_EQ(m_pDevice->Reset(&pp), D3D_OK);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
    IDirect3DSurface8* target = nullptr;
    m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &target);
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    target->Release();
    EXPECT_EQ(desc.Width, 48u);
    EXPECT_EQ(desc.Height, 32u);
    D3DDISPLAYMODE mode;
    m_pDevice->GetDisplayMode(&mode);
    EXPECT_EQ(mode.Width, 48u);

    ClearAll(0xFF000000);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    // The quad fills the bottom right corner, so (47, 31) is the last pixel of the new target.
    // Drawing there would be cut off if the viewport had the wrong size.
    DrawRect(40, 24, 48, 32, 0xFF00FF00);
    EXPECT_EQ(Pixel(47, 31), 0xFF00FF00u);
    EXPECT_EQ(Pixel(39, 31), 0xFF000000u);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // Back to a window: the size of its client area when none is given.
    pp = Parameters(replacement, true, 0, 0);
    ASSERT_EQ(m_pDevice->Reset(&pp), D3D_OK);
    // Reset writes the size it chose back into the caller's parameters, replacing the zeros.
    EXPECT_EQ(pp.BackBufferWidth, kSize);
    EXPECT_EQ(pp.BackBufferHeight, kSize);
}
} // namespace
