/*
 * Shades the part of the drawn scene that lies inside one caster's shadow volume. Render sends the
 * volume's triangles twice with colour and depth writes off, which leaves a count per pixel in the
 * stencil buffer, and then blends one black quad over the virtual screen where that count is not
 * 0. The counting tests against the depth buffer, so the scene must already be drawn. The stencil
 * is cleared on each call, so a pixel in the shadow of two casters is darkened twice.
 */
#include "render_gl/stencil_shadow_gl.h"

#include "core/world_private.h"
#include "engine3d/camera.h"
#include "render_gl/engine_gl_data.h"
#include "render_gl/gl_state.h"

#include "render_gl/gl_states.h"

#include <GL/glew.h>

namespace
{
// Must run between glBegin and glEnd. The count is in points of three floats: 6 points read 18
// floats and give two triangles, and 0 points never touch the pointer.
void EmitPoints(const float* points, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        glVertex3f(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
}

void DrawTriangles(const float* points, uint32_t count)
{
    glBegin(GL_TRIANGLES);
    EmitPoints(points, count);
    glEnd();
}
} // namespace

ResultCode C3DStencilShadowOpenGL12::Render(uint32_t caster)
{
    const C3DShadowCaster* record = GetCaster(caster);
    // A caster without sides casts nothing, which counts as success; caps are optional.
    if (record == nullptr || record->m_nSideCount == 0 || record->m_pSidePoints == nullptr)
        return RESULT_OK;
    const CWorldPrivate* p = m_pPrivate;
    C3DCamera* camera = OpenGLCamera(p);
    const float* sides = record->m_pSidePoints;
    const float* caps = record->m_pCapPoints;
    // Null caps force the count to 0, so the wireframe's EmitPoints below does not read through
    // them.
    const uint32_t capCount = caps != nullptr ? record->m_nCapCount : 0;

    GLStates(OpenGLData(m_pPrivate)).Enable(GL_DEPTH_TEST);
    GLStates(OpenGLData(m_pPrivate)).DepthFunc(GL_LESS);
    GLStates(OpenGLData(m_pPrivate)).DepthMask(GL_TRUE);
    GLStates(OpenGLData(m_pPrivate)).Disable(GL_COLOR_MATERIAL);
    DisableTextureUnits(OpenGLData(p));
    if (camera != nullptr)
        camera->Set3DProjection();
    GLStates(OpenGLData(m_pPrivate)).RestoreFrameView();
    GLStates(OpenGLData(m_pPrivate)).MatrixMode(GL_MODELVIEW);
    glPushMatrix();

    GLStates(OpenGLData(m_pPrivate)).CullFace(GL_FRONT);
    GLStates(OpenGLData(m_pPrivate)).Enable(GL_CULL_FACE);
    GLStates(OpenGLData(m_pPrivate)).Disable(GL_LIGHTING);
    // The volume must not write depth, or its later triangles would be tested against the volume
    // instead of the scene.
    GLStates(OpenGLData(m_pPrivate)).DepthMask(GL_FALSE);
    GLStates(OpenGLData(m_pPrivate)).DepthFunc(GL_LEQUAL);
    GLStates(OpenGLData(m_pPrivate)).Enable(GL_STENCIL_TEST);
    GLStates(OpenGLData(m_pPrivate)).Clear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFFu);
    GLStates(OpenGLData(m_pPrivate)).Enable(GL_BLEND);
    GLStates(OpenGLData(m_pPrivate)).BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLStates(OpenGLData(m_pPrivate)).Colour(clear);
    // The counts need filled faces even when the scene is drawn as lines.
    GLStates(OpenGLData(m_pPrivate)).PolygonMode(GL_FILL);

    // The counting up has to come first: GL_DECR stops at 0, so a decrement made too early would
    // be lost and leave a false shadow.
    const struct
    {
        GLenum m_nFrontFace;
        GLenum m_nOnPass;
    } PASSES[2] = {{GL_CCW, GL_INCR}, {GL_CW, GL_DECR}};
    for (const auto& pass : PASSES)
    {
        // Front faces are culled, so naming counter-clockwise as front leaves the clockwise
        // triangles to the first pass; the second pass draws the others.
        GLStates(OpenGLData(m_pPrivate)).FrontFace(pass.m_nFrontFace);
        // Only fragments that pass the depth test count. A surface inside the volume hides the far
        // side, so it gets 1 and no decrement; a surface behind the whole volume gets 1, then 0.
        glStencilOp(GL_KEEP, GL_KEEP, pass.m_nOnPass);
        GLStates(OpenGLData(m_pPrivate)).Flush();
        DrawTriangles(sides, record->m_nSideCount);
        if (capCount != 0)
            DrawTriangles(caps, capCount);
    }

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLStates(OpenGLData(m_pPrivate)).Disable(GL_DEPTH_TEST);
    GLStates(OpenGLData(m_pPrivate)).Enable(GL_BLEND);
    GLStates(OpenGLData(m_pPrivate)).BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    GLStates(OpenGLData(m_pPrivate)).FrontFace(GL_CCW);
    if (camera != nullptr)
        camera->Set2DProjection();
    GLStates(OpenGLData(m_pPrivate)).MatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // A top byte of 0xC0 (192) gives alpha 1 - 192 / 255, about 0.25, a light shadow; 0 gives
    // solid black.
    const GLfloat shade[4] = {0.0f, 0.0f, 0.0f, 1.0f - static_cast<float>(m_nValue >> 24) / 255.0f};
    GLStates(OpenGLData(m_pPrivate)).Colour(shade);
    GLStates(OpenGLData(m_pPrivate)).Flush();
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(p->m_nVirtualWidth, 0);
    glVertex2i(p->m_nVirtualWidth, p->m_nVirtualHeight);
    glVertex2i(0, p->m_nVirtualHeight);
    glEnd();
    // The draw loaded the projection.
    GLStates(OpenGLData(m_pPrivate)).MatrixMode(GL_MODELVIEW);
    glPopMatrix();

    GLStates(OpenGLData(m_pPrivate)).Enable(GL_DEPTH_TEST);
    GLStates(OpenGLData(m_pPrivate)).Disable(GL_STENCIL_TEST);
    GLStates(OpenGLData(m_pPrivate)).Disable(GL_BLEND);
    GLStates(OpenGLData(m_pPrivate)).DepthFunc(GL_LESS);
    GLStates(OpenGLData(m_pPrivate)).DepthMask(GL_TRUE);

    if (m_bShowConstruct)
    {
        if (camera != nullptr)
            camera->Set3DProjection();
        GLStates(OpenGLData(m_pPrivate)).MatrixMode(GL_MODELVIEW);
        GLStates(OpenGLData(m_pPrivate)).Disable(GL_LIGHT0);
        // Without culling the lines of both the near and the far side show.
        GLStates(OpenGLData(m_pPrivate)).Disable(GL_CULL_FACE);
        GLStates(OpenGLData(m_pPrivate)).FrontFace(GL_CW);
        GLStates(OpenGLData(m_pPrivate)).CullFace(GL_BACK);
        GLStates(OpenGLData(m_pPrivate)).PolygonMode(GL_LINE);
        const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        GLStates(OpenGLData(m_pPrivate)).Colour(white);
        GLStates(OpenGLData(m_pPrivate)).Flush();
        glBegin(GL_TRIANGLES);
        EmitPoints(sides, record->m_nSideCount);
        EmitPoints(caps, capCount);
        glEnd();
        GLStates(OpenGLData(m_pPrivate)).PolygonMode(GL_FILL);
    }

    GLStates(OpenGLData(m_pPrivate)).MatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return RESULT_OK;
}
