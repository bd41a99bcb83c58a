#include "render_gl/stencil_shadow_gl.h"

#include "core/world_private.h"
#include "engine3d/camera.h"
#include "render_gl/engine_gl_data.h"
#include "render_gl/gl_state.h"

#include <GL/glew.h>

namespace
{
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
    if (record == nullptr || record->m_nSideCount == 0 || record->m_pSidePoints == nullptr)
        return RESULT_OK;
    const CWorldPrivate* p = m_pPrivate;
    C3DCamera* camera = OpenGLCamera(p);
    const float* sides = record->m_pSidePoints;
    const float* caps = record->m_pCapPoints;
    const uint32_t capCount = caps != nullptr ? record->m_nCapCount : 0;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_COLOR_MATERIAL);
    DisableTextureUnits(OpenGLData(p));
    if (camera != nullptr)
        camera->Set3DProjection();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFFFFFFFFu);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
    // The counts need filled faces even when the scene is drawn as lines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    const struct
    {
        GLenum m_nFrontFace;
        GLenum m_nOnPass;
    } PASSES[2] = {{GL_CCW, GL_INCR}, {GL_CW, GL_DECR}};
    for (const auto& pass : PASSES)
    {
        glFrontFace(pass.m_nFrontFace);
        glStencilOp(GL_KEEP, GL_KEEP, pass.m_nOnPass);
        DrawTriangles(sides, record->m_nSideCount);
        if (capCount != 0)
            DrawTriangles(caps, capCount);
    }

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glFrontFace(GL_CCW);
    if (camera != nullptr)
        camera->Set2DProjection();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f - static_cast<float>(m_nValue >> 24) / 255.0f);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(p->m_nVirtualWidth, 0);
    glVertex2i(p->m_nVirtualWidth, p->m_nVirtualHeight);
    glVertex2i(0, p->m_nVirtualHeight);
    glEnd();
    glPopMatrix();

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);

    if (m_bShowConstruct)
    {
        if (camera != nullptr)
            camera->Set3DProjection();
        glMatrixMode(GL_MODELVIEW);
        glDisable(GL_LIGHT0);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_TRIANGLES);
        EmitPoints(sides, record->m_nSideCount);
        EmitPoints(caps, capCount);
        glEnd();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return RESULT_OK;
}
