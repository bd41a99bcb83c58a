#pragma once
// The OpenGL state that the device last set, so that a call that changes
// nothing reaches no GL entry point. The device's context is its own: nobody
// else changes that state.
#include <GL/glew.h>

// The parameters of a texture unit's sampler object.
struct CSamplerParameters
{
    GLint m_aWrap[3] = {GL_REPEAT, GL_REPEAT, GL_REPEAT};
    GLint m_nMinFilter = GL_NEAREST_MIPMAP_LINEAR;
    GLint m_nMagFilter = GL_LINEAR;
    float m_fAnisotropy = 1.0f;
    float m_aBorder[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fLodBias = 0.0f;
    float m_fMinLod = -1000.0f;
};

class CGlState
{
public:
    // Takes the values of a fresh context and sets the fixed ones.
    void Init();

    void Enable(GLenum capability, bool on);
    void BlendFunc(GLenum source, GLenum destination);
    void BlendEquation(GLenum equation);
    void DepthFunc(GLenum function);
    void DepthMask(bool on);
    void DepthRange(float nearValue, float farValue);
    void StencilFunc(GLenum function, GLint reference, GLuint mask);
    void StencilOp(GLenum fail, GLenum depthFail, GLenum pass);
    void StencilMask(GLuint mask);
    void CullFace(GLenum face);
    void PolygonMode(GLenum mode);
    void PolygonOffset(float units);
    void ColorMask(GLuint mask); // bits red 1, green 2, blue 4, alpha 8
    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
    void UseProgram(GLuint program);
    void BindTexture(GLuint unit, GLuint texture);
    // Sets the parameters that differ from the unit's sampler's.
    void SamplerParameters(GLuint unit, const CSamplerParameters& parameters);
    void ForgetTexture(GLuint texture);
    void BindFramebuffer(GLuint framebuffer);
    void VertexBuffer(GLuint buffer, GLintptr offset, GLsizei stride);
    void ElementBuffer(GLuint buffer);
    void ForgetBuffer(GLuint buffer);

    GLuint Vao() const { return m_nVao; }
    void Destroy();

private:
    enum
    {
        kCapBlend,
        kCapDepth,
        kCapStencil,
        kCapCull,
        kCapScissor,
        kCapPointSprite,
        kCapPolygonOffset,
        kCapCount
    };
    static int CapabilityIndex(GLenum capability);

    bool m_abEnabled[kCapCount] = {};
    GLenum m_eBlendSource = GL_ONE, m_eBlendDestination = GL_ZERO, m_eBlendEquation = GL_FUNC_ADD;
    GLenum m_eDepthFunc = GL_LESS;
    bool m_bDepthMask = true;
    float m_fDepthNear = 0.0f, m_fDepthFar = 1.0f;
    GLenum m_eStencilFunc = GL_ALWAYS;
    GLint m_nStencilRef = 0;
    GLuint m_nStencilMask = 0xFFFFFFFFu;
    GLenum m_aStencilOp[3] = {GL_KEEP, GL_KEEP, GL_KEEP};
    GLuint m_nStencilWriteMask = 0xFFFFFFFFu;
    GLenum m_eCullFace = GL_BACK;
    GLenum m_ePolygonMode = GL_FILL;
    float m_fPolygonOffset = 0.0f;
    GLuint m_nColorMask = 0xF;
    GLint m_aViewport[4] = {-1, -1, -1, -1};
    GLint m_aScissor[4] = {-1, -1, -1, -1};
    GLuint m_nProgram = 0;
    GLuint m_aTexture[8] = {};
    GLuint m_aSampler[8] = {};
    CSamplerParameters m_aSamplerParameters[8];
    GLuint m_nFramebuffer = 0;
    GLuint m_nVao = 0;
    GLuint m_nVertexBuffer = 0;
    GLintptr m_nVertexOffset = 0;
    GLsizei m_nVertexStride = 0;
    GLuint m_nElementBuffer = 0;
};
