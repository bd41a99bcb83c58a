#include "tests/render_d3d8/dx81_fixture.h"

#include <cstring>
#include <vector>

void CDX81Fixture::SetUp()
{
    OpenWindow(u"DX81TestWindow", WS_VISIBLE);
    ShowWindow(m_hWnd, SW_SHOW);
}

ResultCode CDX81Fixture::LoadEngine(bool fullscreen)
{
    P()->m_bFullscreen = fullscreen ? 1 : 0;
    return CRenderFixture::LoadEngine();
}

CPixelFrame CDX81Fixture::ReadFrame()
{
    std::vector<uint32_t> pixels(DX_TEST_SIZE * DX_TEST_SIZE, 0xDEADBEEFu);
    IDirect3DSurface8* surface = nullptr;
    if (SUCCEEDED(Device()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface)))
    {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        {
            for (int y = 0; y < DX_TEST_SIZE; ++y)
                std::memcpy(&pixels[static_cast<size_t>(y) * DX_TEST_SIZE],
                            static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                            DX_TEST_SIZE * sizeof(uint32_t));
            surface->UnlockRect();
        }
        surface->Release();
    }
    return CPixelFrame(std::move(pixels), DX_TEST_SIZE);
}
