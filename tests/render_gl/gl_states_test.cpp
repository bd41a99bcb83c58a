// The states that the renderer remembers stay true to the context: draws that leave calls out still draw
// what they drew with every call made.
#include "render_gl/engine_gl.h"
#include "tests/render_gl/gl_fixture.h"

#include <GL/glew.h>

namespace
{
using GLStatesTest = CGLFixture;

// A screen element replaces the view with its own matrix: a 3D object drawn after it in the same frame
// still lands where it lands alone.
TEST_F(GLStatesTest, ThreeDObjectAfterAScreenElementDrawsOnTheFrameView)
{
    C3DObject* object = Make3DQuad(0x8, 0x8400, 100.0f, 20.0f, 0xFFFF00FF);
    C3DObject* element = MakeScreenQuad(0, 0, 8, 8, 0xFF00FF00);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(element, nullptr);
    // A view moved to the right: the element's own matrix is not the view.
    P()->m_mView[12] = 10.0f;
    BeginFrame(0xFF000000);
    object->Draw();
    const CPixelFrame alone = ReadFrame();
    ASSERT_TRUE(ColourNear(alone.At(72, 64), 0xFF00FF));

    BeginFrame(0xFF000000);
    element->Draw();
    object->Draw();
    const CPixelFrame after = ReadFrame();
    EXPECT_TRUE(ColourNear(after.At(2, 2), 0x00FF00));
    int differing = 0;
    for (int y = 16; y < GL_TEST_SIZE; ++y)
        for (int x = 0; x < GL_TEST_SIZE; ++x)
            differing += after.At(x, y) != alone.At(x, y);
    EXPECT_EQ(differing, 0);
}

} // namespace
