// A lit sphere and box made as procedural shapes, drawn through OpenGL and read back.
#include "tests/render_gl/gl_fixture.h"
#include "tests/support/lit_shapes_scene.h"

#include <GL/glew.h>

#include <vector>

namespace
{
using namespace lit_shapes;

// The whole frame read back once, turned top row first.
Frame ReadFrame()
{
    std::vector<uint8_t> rgba(GL_TEST_SIZE * GL_TEST_SIZE * 4);
    glReadPixels(0, 0, GL_TEST_SIZE, GL_TEST_SIZE, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> pixels(GL_TEST_SIZE * GL_TEST_SIZE);
    for (int y = 0; y < GL_TEST_SIZE; ++y)
        for (int x = 0; x < GL_TEST_SIZE; ++x)
        {
            const uint8_t* p = &rgba[((GL_TEST_SIZE - 1 - y) * GL_TEST_SIZE + x) * 4];
            pixels[y * GL_TEST_SIZE + x] =
                static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
        }
    return Frame(std::move(pixels), GL_TEST_SIZE);
}

class LitShapesGLTest : public CGLFixture
{
protected:
    // Both shapes drawn in one frame with the light set before.
    Frame Draw(uint32_t flags)
    {
        C3DObject* sphere = MakeSphere(Engine(), flags);
        C3DObject* box = MakeBox(Engine(), m_World.Math(), flags);
        EXPECT_NE(sphere, nullptr);
        EXPECT_NE(box, nullptr);
        BeginFrame(0xFF000000u | BACKGROUND);
        EXPECT_EQ(Engine()->LightingInit(1), RESULT_OK);
        if (sphere != nullptr)
            sphere->Draw();
        if (box != nullptr)
            box->Draw();
        Frame frame = ReadFrame();
        Engine()->ReleaseObject(sphere);
        Engine()->ReleaseObject(box);
        return frame;
    }

    DrawFunction Drawer()
    {
        return [this](uint32_t flags) { return Draw(flags); };
    }
};

TEST_F(LitShapesGLTest, ShapesCoverTheirRegionsAndAreLitFromTheLightsSide)
{
    ExpectCoverageAndLightSide(P(), Drawer());
}

TEST_F(LitShapesGLTest, FacesTurnedAwayAreCulledWithOrWithoutDepth)
{
    ExpectFarFacesCulled(P(), Drawer());
}
} // namespace
