/*
 * Keeps a copy of the OpenGL state and skips calls that would set what is already set. Init must
 * run first with the context current, since it creates the vertex array and samplers that later
 * methods change. The copy holds only if this state is changed through CGlState alone; a direct GL
 * call would make later calls be skipped wrongly. When a texture or buffer is deleted, the Forget
 * methods bring the copy back in line.
 */
#include "platform/d3d8/gl_state.h"

#include <cstring>

namespace
{
// The position of an entry is its index in m_abEnabled, and CapabilityIndex reads kCapCount
// entries, so the two must agree in length.
const GLenum kCapabilities[] = {GL_BLEND,        GL_DEPTH_TEST,   GL_STENCIL_TEST,       GL_CULL_FACE,
                                GL_SCISSOR_TEST, GL_POINT_SPRITE, GL_POLYGON_OFFSET_FILL};
} // namespace

int CGlState::CapabilityIndex(GLenum capability)
{
    for (int i = 0; i < kCapCount; ++i)
        if (kCapabilities[i] == capability)
            return i;
    return -1;
}

// Resets the copy to its member defaults, which therefore have to match a new context. Settings
// that stay fixed are made directly, without a cached value.
void CGlState::Init()
{
    *this = CGlState();
    // Rows are tightly packed. With GL's default alignment of 4, a row of three 16-bit pixels
    // would be read as 8 bytes instead of 6.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Lets the vertex shader set the point size; otherwise GL would use one fixed size.
    glEnable(GL_PROGRAM_POINT_SIZE);
    // Flat shading takes the first vertex's colours.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Clockwise triangles count as front faces, the reverse of GL's default, so CullFace must be
    // given faces by this rule.
    glFrontFace(GL_CW);
    glDisable(GL_DITHER);
    // One vertex array serves all draws and stays bound; VertexBuffer and ElementBuffer change its
    // bindings.
    glCreateVertexArrays(1, &m_nVao);
    glBindVertexArray(m_nVao);
    glCreateSamplers(8, m_aSampler);
    // A bound sampler overrides the texture's own sampling parameters, so the settings belong to
    // the unit and survive a change of texture.
    for (GLuint unit = 0; unit < 8; ++unit)
        glBindSampler(unit, m_aSampler[unit]);
}

// Needs the context still current. Init must run again before further use.
void CGlState::Destroy()
{
    glDeleteSamplers(8, m_aSampler);
    glDeleteVertexArrays(1, &m_nVao);
    m_nVao = 0;
}

// A capability missing from kCapabilities is ignored without an error, so a new one must be added
// to the table first.
void CGlState::Enable(GLenum capability, bool on)
{
    const int index = CapabilityIndex(capability);
    if (index < 0 || m_abEnabled[index] == on)
        return;
    m_abEnabled[index] = on;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void CGlState::BlendFunc(GLenum source, GLenum destination)
{
    // Both factors must match to skip the call, since GL sets them as a pair.
    if (source == m_eBlendSource && destination == m_eBlendDestination)
        return;
    m_eBlendSource = source;
    m_eBlendDestination = destination;
    glBlendFunc(source, destination);
}

void CGlState::BlendEquation(GLenum equation)
{
    if (equation == m_eBlendEquation)
        return;
    m_eBlendEquation = equation;
    glBlendEquation(equation);
}

void CGlState::DepthFunc(GLenum function)
{
    if (function == m_eDepthFunc)
        return;
    m_eDepthFunc = function;
    glDepthFunc(function);
}

void CGlState::DepthMask(bool on)
{
    if (on == m_bDepthMask)
        return;
    m_bDepthMask = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void CGlState::DepthRange(float nearValue, float farValue)
{
    if (nearValue == m_fDepthNear && farValue == m_fDepthFar)
        return;
    m_fDepthNear = nearValue;
    m_fDepthFar = farValue;
    glDepthRange(nearValue, farValue);
}

void CGlState::StencilFunc(GLenum function, GLint reference, GLuint mask)
{
    // The reference and mask travel with the function in one GL call, so a change in any of the
    // three sends them all.
    if (function == m_eStencilFunc && reference == m_nStencilRef && mask == m_nStencilMask)
        return;
    m_eStencilFunc = function;
    m_nStencilRef = reference;
    m_nStencilMask = mask;
    glStencilFunc(function, reference, mask);
}

void CGlState::StencilOp(GLenum fail, GLenum depthFail, GLenum pass)
{
    if (fail == m_aStencilOp[0] && depthFail == m_aStencilOp[1] && pass == m_aStencilOp[2])
        return;
    m_aStencilOp[0] = fail;
    m_aStencilOp[1] = depthFail;
    m_aStencilOp[2] = pass;
    glStencilOp(fail, depthFail, pass);
}

// The mask for writing, kept apart from the one in StencilFunc, which applies to the comparison.
void CGlState::StencilMask(GLuint mask)
{
    if (mask == m_nStencilWriteMask)
        return;
    m_nStencilWriteMask = mask;
    glStencilMask(mask);
}

void CGlState::CullFace(GLenum face)
{
    if (face == m_eCullFace)
        return;
    m_eCullFace = face;
    glCullFace(face);
}

void CGlState::PolygonMode(GLenum mode)
{
    if (mode == m_ePolygonMode)
        return;
    m_ePolygonMode = mode;
    glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void CGlState::PolygonOffset(float units)
{
    if (units == m_fPolygonOffset)
        return;
    m_fPolygonOffset = units;
    // The slope factor is fixed at 0, so the offset is the same for steep and flat polygons. It
    // takes effect only while GL_POLYGON_OFFSET_FILL is enabled.
    glPolygonOffset(0.0f, units);
}

void CGlState::ColorMask(GLuint mask)
{
    if (mask == m_nColorMask)
        return;
    m_nColorMask = mask;
    // Bits 0 to 3 stand for red, green, blue and alpha: mask 5 writes red and blue, and 0xF writes
    // all four.
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
}

void CGlState::Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (x == m_aViewport[0] && y == m_aViewport[1] && width == m_aViewport[2] && height == m_aViewport[3])
        return;
    m_aViewport[0] = x;
    m_aViewport[1] = y;
    m_aViewport[2] = width;
    m_aViewport[3] = height;
    glViewport(x, y, width, height);
}

// Only stores the rectangle; clipping to it also needs GL_SCISSOR_TEST enabled.
void CGlState::Scissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (x == m_aScissor[0] && y == m_aScissor[1] && width == m_aScissor[2] && height == m_aScissor[3])
        return;
    m_aScissor[0] = x;
    m_aScissor[1] = y;
    m_aScissor[2] = width;
    m_aScissor[3] = height;
    glScissor(x, y, width, height);
}

void CGlState::UseProgram(GLuint program)
{
    if (program == m_nProgram)
        return;
    m_nProgram = program;
    glUseProgram(program);
}

// Units from 8 up are ignored, which also keeps the array read in range. The call names its unit
// directly, so the active texture unit doesn't change.
void CGlState::BindTexture(GLuint unit, GLuint texture)
{
    if (unit >= 8 || m_aTexture[unit] == texture)
        return;
    m_aTexture[unit] = texture;
    glBindTextureUnit(unit, texture);
}

// Compares field by field and sends only the differences, so a new filter costs one call and
// leaves the wrap modes alone.
void CGlState::SamplerParameters(GLuint unit, const CSamplerParameters& parameters)
{
    if (unit >= 8)
        return;
    CSamplerParameters& current = m_aSamplerParameters[unit];
    const GLuint sampler = m_aSampler[unit];
    static const GLenum kWrap[3] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
    for (int i = 0; i < 3; ++i)
        if (current.m_aWrap[i] != parameters.m_aWrap[i])
            glSamplerParameteri(sampler, kWrap[i], parameters.m_aWrap[i]);
    if (current.m_nMinFilter != parameters.m_nMinFilter)
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, parameters.m_nMinFilter);
    if (current.m_nMagFilter != parameters.m_nMagFilter)
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, parameters.m_nMagFilter);
    // Sent only where the extension exists. The value is still stored below, so the setting has no
    // effect elsewhere.
    if (current.m_fAnisotropy != parameters.m_fAnisotropy && GLEW_EXT_texture_filter_anisotropic)
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, parameters.m_fAnisotropy);
    if (std::memcmp(current.m_aBorder, parameters.m_aBorder, sizeof current.m_aBorder) != 0)
        glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, parameters.m_aBorder);
    if (current.m_fLodBias != parameters.m_fLodBias)
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, parameters.m_fLodBias);
    if (current.m_fMinLod != parameters.m_fMinLod)
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, parameters.m_fMinLod);
    current = parameters;
}

// To be called when a texture is deleted. GL then unbinds it and may give its name to a new
// texture; without this, BindTexture would take the new one for the old and skip the bind.
void CGlState::ForgetTexture(GLuint texture)
{
    for (GLuint& bound : m_aTexture)
        if (bound == texture)
            bound = 0;
}

void CGlState::BindFramebuffer(GLuint framebuffer)
{
    if (framebuffer == m_nFramebuffer)
        return;
    m_nFramebuffer = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Binds to binding point 0 of the vertex array. The offset is part of the comparison, so moving
// within one buffer still reaches GL.
void CGlState::VertexBuffer(GLuint buffer, GLintptr offset, GLsizei stride)
{
    if (buffer == m_nVertexBuffer && offset == m_nVertexOffset && stride == m_nVertexStride)
        return;
    m_nVertexBuffer = buffer;
    m_nVertexOffset = offset;
    m_nVertexStride = stride;
    glVertexArrayVertexBuffer(m_nVao, 0, buffer, offset, stride);
}

void CGlState::ElementBuffer(GLuint buffer)
{
    if (buffer == m_nElementBuffer)
        return;
    m_nElementBuffer = buffer;
    // The element buffer belongs to the vertex array, so it is set there by name.
    glVertexArrayElementBuffer(m_nVao, buffer);
}

// Guards against reused names as ForgetTexture does, for both buffer bindings. The offset and
// stride can stay, because a differing buffer name alone makes VertexBuffer send all three.
void CGlState::ForgetBuffer(GLuint buffer)
{
    if (m_nVertexBuffer == buffer)
        m_nVertexBuffer = 0;
    if (m_nElementBuffer == buffer)
        m_nElementBuffer = 0;
}
