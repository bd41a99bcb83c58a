// The same scene through the Direct3D and the OpenGL renderer.
#include "engine3d/camera.h"
#include "render_gl/engine_gl.h"
#include "tests/render_d3d8/dx81_fixture.h"

#include <GL/gl.h>

#include <cstdlib>

namespace
{
class CompareGLTest : public CDX81Fixture
{
protected:
    // A tinted textured quad over a grey frame, drawn by the engine now loaded.
    void DrawScene(C3DEngine* engine)
    {
        // 2 x 2, 32 bits, bottom row first, one texel half transparent.
        const std::vector<uint8_t> texels = {0,   0, 255, 255, 255, 255, 255, 128,
                                             255, 0, 0,   255, 0,   255, 0,   255};
        C3DTexture* texture = engine->CreateTexture(0, 0x49);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->CreateFromPixels(2, 2, 32, texels.data(), u"test"), RESULT_OK);
        C3DObject* quad = engine->CreateObject(0x28010, 0x20C29);
        ASSERT_NE(quad, nullptr);
        ASSERT_EQ(quad->Create(1, 4, 4), RESULT_OK);
        quad->Lock();
        quad->SetVertex(0, 16, 24, 0, 0xFFFFFFFF, 0, 0, 0, 0, -1, 0);
        quad->SetVertex(1, 16, 104, 0, 0xFFFFFFFF, 0, 1, 0, 0, -1, 0);
        quad->SetVertex(2, 112, 24, 0, 0xFFFFFFFF, 1, 0, 0, 0, -1, 0);
        quad->SetVertex(3, 112, 104, 0, 0xFFFFFFFF, 1, 1, 0, 0, -1, 0);
        quad->SetIndexRange(0, 4);
        quad->SetBatch(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_NONE, -1);
        quad->Unlock(1);
        quad->SetColor(0xFFC0FFC0);
        quad->SetTextureAll(texture, 0);
        P()->m_nClearColor = 0xFF404040;
        ASSERT_EQ(engine->BeginFrame(), RESULT_OK);
        quad->Draw();
    }

    static void PrepareCamera(C3DEngine* engine)
    {
        C3DCamera* camera = engine->GetCamera();
        camera->ResetView();
        camera->SetProjection();
        camera->SetFullViewport();
    }
};
} // namespace

TEST_F(CompareGLTest, BothRenderersDrawTheSamePicture)
{
    ASSERT_EQ(LoadEngine(false), RESULT_OK);
    DrawScene(Engine());
    std::vector<uint32_t> direct3d(DX_TEST_SIZE * DX_TEST_SIZE);
    for (int y = 0; y < DX_TEST_SIZE; ++y)
        for (int x = 0; x < DX_TEST_SIZE; ++x)
            direct3d[y * DX_TEST_SIZE + x] = Pixel(x, y);
    Engine()->EndFrame();
    ASSERT_EQ(Engine()->Release(), RESULT_OK);
    m_pEngine.reset();

    C3DEngineOpenGL12 gl(P());
    ASSERT_EQ(gl.Load(m_hWnd), RESULT_OK);
    PrepareCamera(&gl);
    DrawScene(&gl);
    std::vector<uint8_t> rgba(DX_TEST_SIZE * DX_TEST_SIZE * 4);
    glReadPixels(0, 0, DX_TEST_SIZE, DX_TEST_SIZE, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

    int different = 0;
    for (int y = 0; y < DX_TEST_SIZE; ++y)
        for (int x = 0; x < DX_TEST_SIZE; ++x)
        {
            const uint8_t* p = &rgba[((DX_TEST_SIZE - 1 - y) * DX_TEST_SIZE + x) * 4];
            const uint32_t openGL =
                static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
            if (!ColourNear(direct3d[y * DX_TEST_SIZE + x], openGL, 3))
                ++different;
        }
    // Only the quad's outline may be rasterised differently.
    EXPECT_LE(different, 2 * (96 + 80)) << "pixels that differ";
    // Red tinted, and white at half coverage tinted over the grey frame.
    EXPECT_TRUE(ColourNear(direct3d[40 * DX_TEST_SIZE + 40], 0xC00000, 3));
    EXPECT_TRUE(ColourNear(direct3d[90 * DX_TEST_SIZE + 90], 0x809F80, 4));
    EXPECT_EQ(gl.Release(), RESULT_OK);
}
