// The OpenGL calls of the game's frames through both renderers, and the counter that finds the redundant
// ones.
#include "tests/render_gl/gl_fixture.h"
#include "tests/support/gl_call_frames.h"

#include <GL/glew.h>

namespace
{
using GLCallCounterTest = CGLFixture;

TEST_F(GLCallCounterTest, ACallSettingWhatIsSetIsRedundant)
{
    glDisable(GL_BLEND);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    const GLfloat moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(moved);
    const CGLCallCount count = CountGLCalls(
        []
        {
            glEnable(GL_BLEND);
            glEnable(GL_BLEND);
            glColor4f(0.5f, 0.25f, 1.0f, 1.0f);
            glColor4f(0.5f, 0.25f, 1.0f, 1.0f);
            glLoadIdentity();
            glLoadIdentity();
            // Between glBegin and glEnd a colour is the vertex's, never redundant.
            glBegin(GL_POINTS);
            glColor4f(0.5f, 0.25f, 1.0f, 1.0f);
            glEnd();
            // A light's position is kept in eye space: the same one under the same matrix.
            const GLfloat position[4] = {1.0f, 2.0f, 3.0f, 1.0f};
            glLightfv(GL_LIGHT0, GL_POSITION, position);
            glLightfv(GL_LIGHT0, GL_POSITION, position);
        });
    EXPECT_EQ(count.m_nCalls, 11u);
    EXPECT_EQ(count.m_nRedundant, 4u);
    EXPECT_EQ(count.m_szRedundant, "glEnable 1, glColor4f 1, glLightfv 1, glLoadIdentity 1");
}

TEST(GameFrameGLCalls, TheOpenGLRendererStaysNearTheDirect3DPathAndSetsLittleAgain)
{
    CGameFrameCalls direct3D, openGL;
    ASSERT_TRUE(CountGameFrameCalls(false, &direct3D));
    ASSERT_TRUE(CountGameFrameCalls(true, &openGL));
    const struct
    {
        const char* m_szName;
        const CGLCallCount& m_Direct3D;
        const CGLCallCount& m_OpenGL;
    } FRAMES[] = {{"main menu", direct3D.m_Menu, openGL.m_Menu},
                  {"playing the biggest scene", direct3D.m_Playing, openGL.m_Playing}};
    for (const auto& frame : FRAMES)
    {
        EXPECT_GT(frame.m_Direct3D.m_nCalls, 50u) << frame.m_szName;
        // At most 1.3 times the Direct3D path's calls.
        EXPECT_LE(frame.m_OpenGL.m_nCalls * 10, frame.m_Direct3D.m_nCalls * 13)
            << frame.m_szName << ": OpenGL " << frame.m_OpenGL.m_nCalls << " (" << frame.m_OpenGL.m_szCalls
            << "), Direct3D " << frame.m_Direct3D.m_nCalls << " (" << frame.m_Direct3D.m_szCalls << ")";
        EXPECT_LE(frame.m_OpenGL.m_nRedundant, 10u) << frame.m_szName << ": " << frame.m_OpenGL.m_szRedundant;
    }
}
} // namespace
