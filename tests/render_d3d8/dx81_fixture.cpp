#include "tests/render_d3d8/dx81_fixture.h"

#include "engine3d/camera.h"
#include "platform/win32/windows.h"
#include "tests/support/test_window_class.h"

#include <cstdlib>
#include <cstring>

namespace
{
const WCHAR* TestClassName()
{
    return TestWindowClass(u"DX81TestWindow");
}
} // namespace

void CDX81Fixture::SetUp()
{
    m_pPrivate.reset(new CWorldPrivate());
    CWorldPrivate* p = P();
    p->m_p3DMath = &m_Math;
    p->m_nVirtualWidth = p->m_nRealWidth = DX_TEST_SIZE;
    p->m_nVirtualHeight = p->m_nRealHeight = DX_TEST_SIZE;
    p->m_fScaleX = p->m_fScaleY = p->m_fScaleZ = 1.0f;
    p->m_nColorDepth = 32;
    p->m_fViewNear = 1.0f;
    p->m_fViewFar = 20000.0f;
    p->m_fViewNear2D = -1000.0f;
    p->m_fViewFar2D = 1000.0f;
    p->m_fViewFieldDeg = 45.0f;
    p->m_AlphaBlending = SwitchPair{1, 1};
    p->m_Switch5 = SwitchPair{1, 1};
    p->m_fPointSpriteMaxSize = 64.0f;
    p->m_fPointSpriteMinSize = 1.0f;
    m_Math.MatrixIdentity(p->m_mCamera);
    m_Math.MatrixIdentity(p->m_mView);
    m_hWnd = CreateWindowExW(0, TestClassName(), u"dx81", WS_POPUP | WS_VISIBLE, 0, 0, DX_TEST_SIZE,
                             DX_TEST_SIZE, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_hWnd, nullptr);
    ShowWindow(m_hWnd, SW_SHOW);
}

ResultCode CDX81Fixture::LoadEngine(bool fullscreen)
{
    P()->m_bFullscreen = fullscreen ? 1 : 0;
    m_pEngine = std::make_unique<C3DEngineDX81>(P());
    const ResultCode result = m_pEngine->Load(m_hWnd);
    if (Failed(result))
        return result;
    C3DCamera* camera = m_pEngine->GetCamera();
    camera->ResetView();
    camera->SetProjection();
    camera->SetFullViewport();
    return RESULT_OK;
}

void CDX81Fixture::TearDown()
{
    if (m_pEngine != nullptr)
    {
        EXPECT_EQ(m_pEngine->Release(), RESULT_OK);
        m_pEngine.reset();
    }
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
}

uint32_t CDX81Fixture::Pixel(int x, int y)
{
    uint32_t colour = 0;
    IDirect3DSurface8* surface = nullptr;
    if (FAILED(Device()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface)))
        return 0xDEADBEEF;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
    {
        std::memcpy(&colour,
                    static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch + x * 4,
                    sizeof(colour));
        surface->UnlockRect();
    }
    surface->Release();
    return colour & 0xFFFFFF;
}

void CDX81Fixture::BeginFrame(uint32_t clearColour)
{
    P()->m_nClearColor = clearColour;
    ASSERT_EQ(m_pEngine->BeginFrame(), RESULT_OK);
}

C3DObject* CDX81Fixture::MakeScreenQuad(float x, float y, float w, float h, uint32_t colour)
{
    C3DObject* object = m_pEngine->CreateObject(0x28010, 0x20C29);
    if (object == nullptr || Failed(object->Create(1, 4, 4)))
        return nullptr;
    object->Lock();
    object->SetVertex(0, x, y, 0, colour, 0, 0, 0, 0, -1, 0);
    object->SetVertex(1, x, y + h, 0, colour, 0, 1, 0, 0, -1, 0);
    object->SetVertex(2, x + w, y, 0, colour, 1, 0, 0, 0, -1, 0);
    object->SetVertex(3, x + w, y + h, 0, colour, 1, 1, 0, 0, -1, 0);
    object->SetIndexRange(0, 4);
    object->SetBatch(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
    object->Unlock(1);
    object->SetColor(colour);
    return object;
}

C3DTexture* CDX81Fixture::MakeTexture(uint32_t format, uint32_t bits, uint32_t width, uint32_t height,
                                      const std::vector<uint8_t>& pixels)
{
    C3DTexture* texture = m_pEngine->CreateTexture(0, format);
    if (texture == nullptr || Failed(texture->CreateFromPixels(width, height, bits, pixels.data(), u"test")))
        return nullptr;
    return texture;
}

void CDX81Fixture::ExpectFourTexels()
{
    EXPECT_TRUE(ColourNear(Pixel(40, 40), 0xFF0000)); // v = 0 is the top of the picture
    EXPECT_TRUE(ColourNear(Pixel(88, 40), 0x00FF00));
    EXPECT_TRUE(ColourNear(Pixel(40, 88), 0x0000FF));
    EXPECT_TRUE(ColourNear(Pixel(88, 88), 0xFFFFFF));
    EXPECT_TRUE(ColourNear(Pixel(30, 64), 0x000000)); // outside the quad
    EXPECT_TRUE(ColourNear(Pixel(98, 64), 0x000000));
    EXPECT_TRUE(ColourNear(Pixel(64, 30), 0x000000));
    EXPECT_TRUE(ColourNear(Pixel(64, 98), 0x000000));
}

::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << "colour 0x" << std::hex << actual << " is not near 0x" << expected << std::dec;
    }
    return ::testing::AssertionSuccess();
}
