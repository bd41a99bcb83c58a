// Lights, fog, point sprites and the frame operations of the OpenGL engine.
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/camera.h"
#include "render_gl/engine_gl.h"
#include "render_gl/gl_colour.h"

#include "render_gl/gl_states.h"

#include <GL/glew.h>

// Accepts lights 0 and 1; a higher number fails before it can index the records. Values go through
// the state cache. The material is not kept per light, so with both lights enabled the one set
// last decides it.
ResultCode C3DEngineOpenGL12::SetLight(uint32_t light)
{
    if (light >= 2)
        return RESULT_FAIL;
    LightRecord& record = m_pPrivate->m_aLights[light];
    const GLenum name = GL_LIGHT0 + light;
    // Only the switch is turned off; the light's other values stay on the context until it is
    // enabled and set again.
    if (!record.m_bEnable)
    {
        GLStates(&m_Data).Disable(name);
        return RESULT_OK;
    }
    CGLStates& states = GLStates(&m_Data);
    states.Enable(name);
    const GLfloat ambient[4] = {record.m_fAmbient, record.m_fAmbient, record.m_fAmbient, 1.0f};
    const GLfloat diffuse[4] = {record.m_fDiffuse, record.m_fDiffuse, record.m_fDiffuse, 1.0f};
    const GLfloat specular[4] = {record.m_fSpecular, record.m_fSpecular, record.m_fSpecular, 1.0f};
    const GLfloat emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat shininess = 25.0f, constant = 1.0f, zero = 0.0f;
    states.Light(light, GL_AMBIENT, ambient);
    states.Light(light, GL_DIFFUSE, diffuse);
    states.Light(light, GL_SPECULAR, specular);
    states.Material(GL_AMBIENT, ambient);
    states.Material(GL_DIFFUSE, diffuse);
    states.Material(GL_SPECULAR, specular);
    states.Material(GL_SHININESS, &shininess);
    states.Material(GL_EMISSION, emission);
    states.Light(light, GL_CONSTANT_ATTENUATION, &constant);
    states.Light(light, GL_LINEAR_ATTENUATION, &zero);
    states.Light(light, GL_QUADRATIC_ATTENUATION, &zero);

    float* direction = record.m_afReserved;
    GLfloat position[4];
    // Type 0 is a directional light: w = 0 makes OpenGL read the position as a direction. The
    // normalised vector is also kept in the record, so (0, 3, 4) is stored as (0, 0.6, 0.8).
    if (record.m_nType == 0)
    {
        const float from[3] = {record.m_fPosX, record.m_fPosY, record.m_fPosZ};
        m_pPrivate->m_p3DMath->Vec3Normalize(direction, from);
        position[0] = direction[0];
        position[1] = direction[1];
        position[2] = direction[2];
        position[3] = 0.0f;
    }
    else
    {
        // A light at a place has no single direction, so a vector left from an earlier directional
        // setting is cleared.
        direction[0] = direction[1] = direction[2] = 0.0f;
        position[0] = record.m_fPosX;
        position[1] = record.m_fPosY;
        position[2] = record.m_fPosZ;
        position[3] = 1.0f;
    }
    // OpenGL transforms a light position by the modelview matrix in force at the call. BeginFrame
    // therefore gives the view to the cache before it starts the lighting.
    states.Light(light, GL_POSITION, position);
    return RESULT_OK;
}

ResultCode C3DEngineOpenGL12::PointSpriteInit()
{
    // When either condition is missing, the point sizes keep their present states and the call
    // still succeeds.
    if (m_Data.m_bVersion14 && m_Data.m_Extensions.m_bPointParameters)
    {
        const CWorldPrivate* p = m_pPrivate;
        const GLfloat attenuation[3] = {p->m_fPointSpriteAttenuation0, p->m_fPointSpriteAttenuation1,
                                        p->m_fPointSpriteAttenuation2};
        glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
        glPointParameterf(GL_POINT_SIZE_MAX, p->m_fPointSpriteMaxSize);
        glPointParameterf(GL_POINT_SIZE_MIN, p->m_fPointSpriteMinSize);
    }
    return RESULT_OK;
}

// ProbeImplementation chose linear fog, so start and end shape it and the density has no effect.
// With start 10 and end 50, a distance of 20 keeps (50 - 20) / (50 - 10) = 0.75 of the object's
// colour.
ResultCode C3DEngineOpenGL12::FogingInit()
{
    const FogRecord& fog = m_pPrivate->m_Fog;
    GLfloat colour[4];
    ColourToFloats(fog.m_nColor, colour);
    GLStates(&m_Data).Fog(GL_FOG_COLOR, colour);
    GLStates(&m_Data).Fog(GL_FOG_START, &fog.m_fStart);
    GLStates(&m_Data).Fog(GL_FOG_END, &fog.m_fEnd);
    GLStates(&m_Data).Fog(GL_FOG_DENSITY, &fog.m_fDensity);
    return RESULT_OK;
}

ResultCode C3DEngineOpenGL12::BeginFrame()
{
    // The states set in the frames before stay known: nothing else sets them on this context.
    Clear();
    m_Data.m_States.SetFrameView(m_pPrivate->m_mView);
    if (m_p3DCamera != nullptr)
        m_p3DCamera->Set3DProjection();
    FogingInit();
    LightingInit(0xFFFFFFFFu);
    return RESULT_OK;
}

ResultCode C3DEngineOpenGL12::EndFrame()
{
    SwapBuffers(m_Data.m_hDC);
    return RESULT_OK;
}

void C3DEngineOpenGL12::Clear()
{
    GLStates(&m_Data).Enable(GL_DEPTH_TEST);
    GLStates(&m_Data).DepthFunc(GL_LESS);
    // glClear obeys the depth mask: if an earlier draw had left depth writes off, the old depths
    // would survive into the new frame.
    GLStates(&m_Data).DepthMask(GL_TRUE);
    GLfloat colour[4];
    ColourToFloats(m_pPrivate->m_nClearColor, colour);
    GLStates(&m_Data).ClearColour(colour);
    GLStates(&m_Data).Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}
