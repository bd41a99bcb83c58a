#include "render_gl/camera_gl.h"

#include "core/world_private.h"
#include "render_gl/engine_gl_data.h"
#include "render_gl/gl_states.h"

#include <GL/glew.h>

namespace
{
// Row-major matrices for row vectors have the memory order OpenGL expects.
void LoadProjection(const CWorldPrivate* p, const float* matrix)
{
    GLStates(OpenGLData(p)).LoadProjection(matrix);
}
} // namespace

ResultCode C3DCameraOpenGL12::Set3DProjection()
{
    LoadProjection(m_pPrivate, m_pPrivate->m_mPerspective);
    return RESULT_OK;
}

ResultCode C3DCameraOpenGL12::Set2DProjection()
{
    LoadProjection(m_pPrivate, m_pPrivate->m_m2DProjection);
    return RESULT_OK;
}

ResultCode C3DCameraOpenGL12::SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    glViewport(x, y, width, height);
    return RESULT_OK;
}

ResultCode C3DCameraOpenGL12::DisableScissor()
{
    GLStates(OpenGLData(m_pPrivate)).Disable(GL_SCISSOR_TEST);
    return RESULT_OK;
}

ResultCode C3DCameraOpenGL12::SetScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    // Virtual units to window pixels, flipped at the real height (the same as the virtual one at scale 1).
    const CWorldPrivate* p = m_pPrivate;
    const GLint left = static_cast<GLint>(x * p->m_fScaleX);
    const GLint top = static_cast<GLint>(y * p->m_fScaleY);
    const GLint right = static_cast<GLint>((x + width) * p->m_fScaleX);
    const GLint bottom = static_cast<GLint>((y + height) * p->m_fScaleY);
    glScissor(left, static_cast<GLint>(p->m_nRealHeight) - bottom, right - left, bottom - top);
    GLStates(OpenGLData(m_pPrivate)).Enable(GL_SCISSOR_TEST);
    return RESULT_OK;
}
