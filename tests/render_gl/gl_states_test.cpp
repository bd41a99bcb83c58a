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

// A display list sets the current colour of its vertices: a screen element of the colour that was current
// before it shows its own colour again, in the same frame and in the next one.
TEST_F(GLStatesTest, TheObjectColourComesBackAfterAListsVertexColours)
{
    C3DObject* list = Make3DQuad(0x8, 0x8400, 100.0f, 20.0f, 0xFFFF00FF);
    C3DObject* left = MakeScreenQuad(0, 0, 8, 8, 0xFF00FF00);
    C3DObject* right = MakeScreenQuad(120, 0, 8, 8, 0xFF00FF00);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    for (int frame = 0; frame < 2; ++frame)
    {
        BeginFrame(0xFF000000);
        left->Draw();
        list->Draw();
        right->Draw();
        EXPECT_TRUE(ColourNear(Pixel(64, 64), 0xFF00FF)) << frame;
        EXPECT_TRUE(ColourNear(Pixel(2, 2), 0x00FF00)) << frame;
        EXPECT_TRUE(ColourNear(Pixel(124, 2), 0x00FF00)) << frame;
    }
}

// A light's position goes through the view of its frame: a moved view moves it, even when the light did
// not change.
TEST_F(GLStatesTest, ALightFollowsTheViewOfEveryFrame)
{
    P()->m_aLights[0] = LightRecord{};
    P()->m_aLights[0].m_bEnable = 1;
    P()->m_aLights[0].m_nType = 1;
    P()->m_aLights[0].m_fPosX = 5.0f;
    for (const float shift : {0.0f, 10.0f, 10.0f, 0.0f})
    {
        P()->m_mView[12] = shift;
        BeginFrame(0xFF000000);
        GLfloat position[4] = {};
        glGetLightfv(GL_LIGHT0, GL_POSITION, position);
        EXPECT_FLOAT_EQ(position[0], 5.0f + shift);
    }
}
} // namespace
