/*
 * Gives each test its own window and Direct3D device, and takes them down again afterwards. SetUp
 * registers a window class, then creates the Direct3D object, a window and a device, in that
 * order, because each step uses the ones before it. Tests draw through the shared m_pDevice and
 * check the result by locking the back buffer and copying it to memory, which works only while the
 * device has a lockable back buffer. Anything a test takes from the device must be released before
 * TearDown, which expects the last reference to go there.
 */
#include "tests/platform/d3d8/device_fixture.h"

#include "platform/win32/utf16.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The process id keeps the names of test processes running side by side apart. The string is
// static, so the returned pointer stays valid and every call yields the same name.
const char16_t* ClassName()
{
    static const std::u16string name = Utf8ToUtf16(("D3D8Test-" + std::to_string(getpid())).c_str());
    return name.c_str();
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

// Alpha counts like the other channels. 0xFF800080 against 0xFF7F0082 gives 2, the larger of the
// differences 1 and 2. The bytes become signed before subtracting, so the order of the arguments
// doesn't matter.
int ChannelDistance(DWORD a, DWORD b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

void CDeviceFixture::SetUp()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = ClassName();
    RegisterClassW(&windowClass);
    m_pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(m_pDirect3D, nullptr);
    m_hWindow = MakeWindow(kSize, kSize);
    ASSERT_NE(m_hWindow, nullptr);
    ASSERT_EQ(Recreate(Parameters(m_hWindow, true, kSize, kSize)), D3D_OK);
}

// Also runs when an assertion in SetUp failed, hence the null checks. The device goes before the
// Direct3D object that made it, and the windows go last.
void CDeviceFixture::TearDown()
{
    if (m_pDevice != nullptr)
    {
        EXPECT_EQ(m_pDevice->Release(), 0u) << "a test left references to the device";
    }
    m_pDevice = nullptr;
    if (m_pDirect3D != nullptr)
        m_pDirect3D->Release();
    for (HWND window : m_listWindows)
        DestroyWindow(window);
}

// Each window made here is recorded and destroyed in TearDown, so tests must not destroy it
// themselves.
HWND CDeviceFixture::MakeWindow(int width, int height)
{
    HWND window = CreateWindowExW(0, ClassName(), u"d3d8", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                  nullptr, nullptr, nullptr, nullptr);
    if (window != nullptr)
    {
        m_listWindows.push_back(window);
        ShowWindow(window, SW_SHOW);
    }
    return window;
}

D3DPRESENT_PARAMETERS CDeviceFixture::Parameters(HWND window, bool windowed, UINT width, UINT height) const
{
    D3DPRESENT_PARAMETERS pp = {};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = windowed ? TRUE : FALSE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    // Direct3D 8 accepts only the default interval for a windowed device.
    pp.FullScreen_PresentationInterval =
        windowed ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

// Tests must release their resources and unbind nothing they still need first, as bindings and
// render states end with the old device. The pointer is cleared before the creation, so a failure
// doesn't leave the old device in it. The parameters are a copy because CreateDevice may write to
// them.
HRESULT CDeviceFixture::Recreate(D3DPRESENT_PARAMETERS parameters)
{
    if (m_pDevice != nullptr)
        m_pDevice->Release();
    m_pDevice = nullptr;
    return m_pDirect3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, parameters.hDeviceWindow,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &m_pDevice);
}

void CDeviceFixture::ClearAll(D3DCOLOR color)
{
    ASSERT_EQ(
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, color, 1.0f, 0),
        D3D_OK);
}

// Returns an empty vector if the back buffer can't be fetched or locked.
std::vector<DWORD> CDeviceFixture::ReadBack()
{
    std::vector<DWORD> pixels;
    IDirect3DSurface8* surface = nullptr;
    if (FAILED(m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface)))
        return pixels;
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
    {
        pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
        // Rows are copied one at a time because the locked pitch may be wider than the row; the
        // result is packed without gaps.
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * desc.Width],
                        static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                        desc.Width * 4);
        surface->UnlockRect();
    }
    surface->Release();
    return pixels;
}

// Copies the whole back buffer for one pixel, and needs the description only for the width: at 64
// wide, Pixel(3, 2) is word 2 * 64 + 3 = 131. A failed read gives 0. Both coordinates must lie
// inside the back buffer.
DWORD CDeviceFixture::Pixel(int x, int y)
{
    IDirect3DSurface8* surface = nullptr;
    m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface);
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    surface->Release();
    const std::vector<DWORD> pixels = ReadBack();
    return pixels.empty() ? 0 : pixels[static_cast<size_t>(y) * desc.Width + static_cast<size_t>(x)];
}

void CDeviceFixture::DrawRect(float x0, float y0, float x1, float y1, D3DCOLOR color, float z)
{
    const CScreenVertex quad[4] = {
        {x0, y0, z, 1.0f, color, 0.0f, 0.0f},
        {x1, y0, z, 1.0f, color, 1.0f, 0.0f},
        {x0, y1, z, 1.0f, color, 0.0f, 1.0f},
        {x1, y1, z, 1.0f, color, 1.0f, 1.0f},
    };
    // This vertex format stays set after the call. The texture stage is left alone, so a test that
    // wants the plain colour must select it first.
    m_pDevice->SetVertexShader(kScreenFvf);
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(CScreenVertex)), D3D_OK);
}

IDirect3DTexture8* CDeviceFixture::MakeTexture(UINT width, UINT height, D3DFORMAT format, const void* texels,
                                               D3DPOOL pool)
{
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(m_pDevice->CreateTexture(width, height, 1, 0, format, pool, &texture)))
        return nullptr;
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    // The source rows are taken as tightly packed: a 2 x 1 texture of 32-bit texels has 8 bytes in
    // its single row. The height must not be zero.
    const UINT rowBytes = desc.Size / height;
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (UINT y = 0; y < height; ++y)
        std::memcpy(static_cast<BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                    static_cast<const BYTE*>(texels) + static_cast<size_t>(y) * rowBytes, rowBytes);
    texture->UnlockRect(0);
    return texture;
}

void CDeviceFixture::UseClipSpace()
{
    D3DMATRIX identity = {};
    // With all three matrices the identity, positions reach clip space unchanged, and with
    // lighting off the vertex colours do too.
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    m_pDevice->SetTransform(D3DTS_WORLD, &identity);
    m_pDevice->SetTransform(D3DTS_VIEW, &identity);
    m_pDevice->SetTransform(D3DTS_PROJECTION, &identity);
    m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
}
