#include "tests/render_gl/gl_fixture.h"

#include "engine3d/camera.h"
#include "platform/win32/windows.h"
#include "tests/support/test_window_class.h"

#include <GL/glew.h>

#include <cstdlib>

namespace
{
const WCHAR* TestClassName()
{
    return TestWindowClass(u"GLTestWindow");
}
} // namespace

CGLTestWorld::CGLTestWorld() : m_pPrivate(new CWorldPrivate())
{
    CWorldPrivate* p = m_pPrivate.get();
    p->m_p3DMath = &m_Math;
    p->m_nVirtualWidth = p->m_nRealWidth = GL_TEST_SIZE;
    p->m_nVirtualHeight = p->m_nRealHeight = GL_TEST_SIZE;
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
}

void CGLFixture::SetUp()
{
    m_hWnd = CreateWindowExW(0, TestClassName(), u"gl", WS_POPUP, 0, 0, GL_TEST_SIZE, GL_TEST_SIZE, nullptr,
                             nullptr, nullptr, nullptr);
    ASSERT_NE(m_hWnd, nullptr);
    m_pEngine = std::make_unique<C3DEngineOpenGL12>(P());
    ASSERT_EQ(m_pEngine->Load(m_hWnd), RESULT_OK) << "no OpenGL context on this machine";
    C3DCamera* camera = m_pEngine->GetCamera();
    camera->ResetView();
    camera->SetProjection();
    camera->SetFullViewport();
}

void CGLFixture::TearDown()
{
    if (m_pEngine != nullptr)
    {
        EXPECT_EQ(m_pEngine->Release(), RESULT_OK);
        m_pEngine.reset();
    }
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
}

uint32_t CGLFixture::Pixel(int x, int y) const
{
    uint8_t rgba[4] = {};
    glReadPixels(x, GL_TEST_SIZE - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return static_cast<uint32_t>(rgba[0]) << 16 | static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
}

void CGLFixture::BeginFrame(uint32_t clearColour)
{
    P()->m_nClearColor = clearColour;
    ASSERT_EQ(m_pEngine->BeginFrame(), RESULT_OK);
}

C3DObject* CGLFixture::MakeScreenQuad(float x, float y, float w, float h, uint32_t colour, uint32_t format,
                                      uint32_t renderFlags, uint32_t cullMode)
{
    C3DObject* object = m_pEngine->CreateObject(format, renderFlags);
    if (object == nullptr || Failed(object->Create(1, 4, 4)))
        return nullptr;
    object->Lock();
    object->SetVertex(0, x, y, 0, colour, 0, 0, 0, 0, -1, 0);
    object->SetVertex(1, x, y + h, 0, colour, 0, 1, 0, 0, -1, 0);
    object->SetVertex(2, x + w, y, 0, colour, 1, 0, 0, 0, -1, 0);
    object->SetVertex(3, x + w, y + h, 0, colour, 1, 1, 0, 0, -1, 0);
    object->SetIndexRange(0, 4);
    object->SetBatch(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, cullMode, -1);
    object->Unlock(1);
    object->SetColor(colour);
    return object;
}

C3DObject* CGLFixture::Make3DQuad(uint32_t format, uint32_t renderFlags, float z, float half, uint32_t colour)
{
    C3DObject* object = m_pEngine->CreateObject(format, renderFlags);
    if (object == nullptr || Failed(object->Create(1, 4, 6)))
        return nullptr;
    object->Lock();
    // Top left, top right, bottom right, bottom left: clockwise as the camera sees it (y up).
    object->SetVertex(0, -half, half, z, colour, 0, 0, 0, 0, -1, 0xFF000000);
    object->SetVertex(1, half, half, z, colour, 1, 0, 0, 0, -1, 0xFF000000);
    object->SetVertex(2, half, -half, z, colour, 1, 1, 0, 0, -1, 0xFF000000);
    object->SetVertex(3, -half, -half, z, colour, 0, 1, 0, 0, -1, 0xFF000000);
    static const uint32_t INDICES[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t i = 0; i < 6; ++i)
        object->SetIndex(i, INDICES[i]);
    object->SetBatch(0, 0, 4, 0, 6, 2, PRIMITIVE_TRIANGLE_LIST, CULL_NONE, -1);
    object->Unlock(1);
    object->SetColor(colour);
    return object;
}

C3DTexture* CGLFixture::MakeTexture(uint32_t format, uint32_t bits, uint32_t width, uint32_t height,
                                    const std::vector<uint8_t>& pixels, uint32_t flags)
{
    C3DTexture* texture = m_pEngine->CreateTexture(flags, format);
    if (texture == nullptr || Failed(texture->CreateFromPixels(width, height, bits, pixels.data(), u"test")))
        return nullptr;
    return texture;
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
