/*
 * Helpers for the OpenGL objects: two switch texture units through the remembered states that
 * GLStates returns, two read the camera and the depth switch out of the world block.
 */
#include "render_gl/gl_state.h"

#include "core/world_private.h"
#include "render_gl/engine_gl.h"

#include "render_gl/gl_states.h"

#include <GL/glew.h>

void ActivateTextureUnit(const C3DEngineOpenGL12Data* data, uint32_t unit)
{
    if (data != nullptr && data->m_bMultitexture)
        GLStates(data).ActiveTexture(unit);
}

void DisableTextureUnits(const C3DEngineOpenGL12Data* data, uint32_t keepMask)
{
    if (data != nullptr && data->m_bMultitexture)
    {
        for (uint32_t unit = 0; unit < 2; ++unit)
        {
            // With keepMask 2, unit 0 is switched off and unit 1 is skipped, so its remembered
            // state stays as it was.
            if ((keepMask & (1u << unit)) != 0)
                continue;
            GLStates(data).SetUnit(unit, GL_TEXTURE_2D, false);
        }
        return;
    }
    if ((keepMask & 1u) == 0)
        GLStates(data).Disable(GL_TEXTURE_2D);
}

C3DCamera* OpenGLCamera(const CWorldPrivate* privateBlock)
{
    const C3DEngineOpenGL12Data* data = OpenGLData(privateBlock);
    return data != nullptr && data->m_pEngine != nullptr ? data->m_pEngine->GetCamera() : nullptr;
}

bool DepthSwitchOn(const CWorldPrivate* privateBlock)
{
    return privateBlock->m_Switch5.m_bCurrent != 0;
}
