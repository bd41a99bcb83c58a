/*
 * Opens the window before it loads the engine, and reads pixels through OpenGL's bottom-up rows,
 * so y = 0 becomes row 127.
 */
#include "tests/render_gl/gl_fixture.h"

#include <GL/glew.h>

void CGLFixture::SetUp()
{
    OpenWindow(u"GLTestWindow", 0);
    ASSERT_EQ(LoadEngine(), RESULT_OK) << "no OpenGL context on this machine";
}

uint32_t CGLFixture::Pixel(int x, int y) const
{
    uint8_t rgba[4] = {};
    glReadPixels(x, GL_TEST_SIZE - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return static_cast<uint32_t>(rgba[0]) << 16 | static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
}
