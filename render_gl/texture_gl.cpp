/*
 * Holds one OpenGL texture name per object and fills it either from pixels in memory or from the
 * framebuffer. For drawing, ApplyStageStates sets blending, selects the unit, binds the texture
 * and picks one texture environment from the format bits. Most state changes go through GLStates,
 * so a deleted name has to be reported there too. DeleteTexture gives the name back for the
 * destructor, for Release and for a picture made again.
 */
#include "render_gl/texture_gl.h"

#include "core/world_private.h"
#include "engine3d/camera.h"
#include "render_gl/engine_gl_data.h"
#include "render_gl/gl_state.h"

#include "render_gl/gl_states.h"

#include <GL/glew.h>

#include <GL/glu.h>

#include <utility>

// Doubles from 1 until n is reached: 800 gives 1024, 1024 stays, 1 gives 1. The second loop
// condition stops at 0x80000000, because one more shift would give 0 and the loop would never end.
uint32_t RoundUpPowerOfTwo(uint32_t n)
{
    if (n == 0)
        return 2;
    uint32_t power = 1;
    while (power < n && power < 0x80000000u)
        power <<= 1;
    return power;
}

C3DTextureOpenGL12::C3DTextureOpenGL12(CWorldPrivate* privateBlock)
    : C3DTexture(privateBlock), m_nTextureName(0)
{
}

C3DTextureOpenGL12::~C3DTextureOpenGL12()
{
    DeleteTexture();
}

void C3DTextureOpenGL12::DeleteTexture()
{
    if (m_nTextureName != 0)
    {
        const GLuint name = m_nTextureName;
        glDeleteTextures(1, &name);
        // GL may hand the same number out again for a new texture, so the tracked state must not
        // go on taking it for the old one.
        GLStates(OpenGLData(m_pPrivate)).TextureDeleted(name);
        m_nTextureName = 0;
    }
}

ResultCode C3DTextureOpenGL12::Release()
{
    // If the base release fails, the OpenGL texture is kept.
    if (Failed(C3DTexture::Release()))
        return RESULT_FAIL;
    DeleteTexture();
    return RESULT_OK;
}

ResultCode C3DTextureOpenGL12::CreateFromPixels(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                                const uint8_t* pixels, const WCHAR* name)
{
    GLenum format;
    // The old style of internal format, a count of components: 8 bits give 1 and 32 bits give 4. A
    // count of 1 means luminance, so an alpha-only picture needs the named format GL_ALPHA8
    // instead.
    GLint internalFormat = static_cast<GLint>(bitsPerPixel / 8);
    switch (bitsPerPixel)
    {
    case 8:
        format = GL_LUMINANCE;
        if ((m_nFormat & TEXTURE_FORMAT_ALPHA) != 0)
        {
            format = GL_ALPHA;
            internalFormat = GL_ALPHA8;
        }
        break;
    case 16:
        format = GL_LUMINANCE_ALPHA;
        break;
    case 24:
        format = GL_RGB;
        break;
    case 32:
        format = GL_RGBA;
        break;
    default:
        return RESULT_FAIL;
    }
    // Both input checks come before the first change, so a wrong depth or null pixels leave the
    // old picture in place.
    if (pixels == nullptr)
        return RESULT_FAIL;

    m_nBitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
    m_nWidth = static_cast<uint16_t>(width);
    m_nHeight = static_cast<uint16_t>(height);

    // A texture made again gives its old picture back first.
    DeleteTexture();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0)
        return RESULT_FAIL;
    m_nTextureName = texture;
    // The glTexParameteri calls and the upload act on the bound texture, so the binding has to
    // come first.
    GLStates(OpenGLData(m_pPrivate)).BindTexture2D(texture);

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                    (m_nFlags & TEXTURE_REPEAT_U) != 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                    (m_nFlags & TEXTURE_REPEAT_V) != 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    // The first matching bit wins: nearest, then linear, then mipmaps. The plain bit keeps the
    // mipmap filter off, and with no bit set the filter is linear.
    GLint minification = GL_LINEAR;
    if ((m_nFormat & TEXTURE_FORMAT_MIN_NEAREST) != 0)
        minification = GL_NEAREST;
    else if ((m_nFormat & TEXTURE_FORMAT_MIN_LINEAR) != 0)
        minification = GL_LINEAR;
    else if ((m_nFormat & TEXTURE_FORMAT_MIN_MIPMAP) != 0 && (m_nFormat & TEXTURE_FORMAT_PLAIN) == 0)
        minification = GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    (m_nFormat & TEXTURE_FORMAT_MAG_NEAREST) != 0 ? GL_NEAREST : GL_LINEAR);

    // Rows are tightly packed, whatever their width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GLU scales a picture whose sides are not powers of two before it uploads, while m_nWidth and
    // m_nHeight keep the size given. A result other than 0 is an error.
    if (gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, static_cast<GLint>(width),
                          static_cast<GLint>(height), format, GL_UNSIGNED_BYTE, pixels) != 0)
    {
        Release();
        return RESULT_FAIL;
    }
    C3DTexture::CreateFromPixels(width, height, bitsPerPixel, pixels, name);
    return RESULT_OK;
}

// The stage is ignored and the texture goes to whichever unit is active, so the caller selects the
// unit first.
void C3DTextureOpenGL12::Bind(uint32_t)
{
    GLStates(OpenGLData(m_pPrivate)).BindTexture2D(m_nTextureName);
}

void C3DTextureOpenGL12::ApplyModulation(bool combine)
{
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The names below belong to the combine extension; without it GL would reject them.
    if (!combine)
        return;
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_COMBINE_RGB_ARB, GL_MODULATE);
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_SOURCE0_RGB_ARB, GL_TEXTURE);
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
}

void C3DTextureOpenGL12::ApplyInterpolation()
{
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_COMBINE_RGB_ARB, GL_INTERPOLATE_ARB);
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_SOURCE1_RGB_ARB, GL_TEXTURE);
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_SOURCE2_RGB_ARB, GL_PRIMARY_COLOR_ARB);
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_OPERAND2_RGB_ARB, GL_SRC_COLOR);
}

void C3DTextureOpenGL12::ApplyProjectedLight()
{
    const CWorldPrivate* p = m_pPrivate;
    // The planes are given in the light's eye space; the drawing keeps its own transform.
    GLStates(OpenGLData(p)).MatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const LightRecord& light = p->m_aLights[0];
    gluLookAt(light.m_fPosX, light.m_fPosY, light.m_fPosZ, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    ApplyModulation(OpenGLData(p) != nullptr && OpenGLData(p)->m_Extensions.m_bCombine);

    static const GLfloat PLANES[4][4] = {{-0.97831f, -0.46783715f, -0.72879684f, 1603.1221f},
                                         {-0.9234046f, -0.04189157f, 0.9234046f, 1603.1221f},
                                         {-0.24951814f, -0.935693f, 0.24951814f, 3205.3083f},
                                         {-0.24951315f, -0.9356743f, 0.24951315f, 3206.2441f}};
    static const GLenum COORDINATES[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum GENERATION[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                         GL_TEXTURE_GEN_Q};
    // GL multiplies an eye plane by the inverse of the modelview matrix current at glTexGenfv, so
    // the light's matrix must stay loaded until the loop is done.
    for (int i = 0; i < 4; ++i)
    {
        glTexGeni(COORDINATES[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGenfv(COORDINATES[i], GL_EYE_PLANE, PLANES[i]);
        GLStates(OpenGLData(m_pPrivate)).Enable(GENERATION[i]);
    }
    glPopMatrix();
}

void C3DTextureOpenGL12::ApplyStageStates(uint32_t renderFlags, uint32_t stage)
{
    const C3DEngineOpenGL12Data* data = OpenGLData(m_pPrivate);
    // Blending needs all three: the world's switch, the object's render flag and an alpha format.
    const bool blend = m_pPrivate->m_AlphaBlending.m_bCurrent && (renderFlags & 0x8) != 0 &&
                       (m_nFormat & TEXTURE_FORMAT_ALPHA) != 0;
    if (blend)
    {
        GLStates(OpenGLData(m_pPrivate)).Enable(GL_BLEND);
        GLStates(OpenGLData(m_pPrivate)).Enable(GL_ALPHA_TEST);
    }
    else
    {
        GLStates(OpenGLData(m_pPrivate)).Disable(GL_BLEND);
        GLStates(OpenGLData(m_pPrivate)).Disable(GL_ALPHA_TEST);
    }
    // Additive textures add their alpha-weighted colour to the screen and leave what is there
    // undimmed.
    GLStates(OpenGLData(m_pPrivate))
        .BlendFunc(GL_SRC_ALPHA,
                   (m_nFormat & TEXTURE_FORMAT_ADDITIVE) != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // Texturing, binding, coordinate generation and environment belong to the active unit, so the
    // unit is chosen before them. Switching generation off clears what ApplyProjectedLight may
    // have left on it.
    ActivateTextureUnit(data, stage);
    GLStates(OpenGLData(m_pPrivate)).Enable(GL_TEXTURE_2D);
    Bind(stage);
    GLStates(OpenGLData(m_pPrivate)).Disable(GL_TEXTURE_GEN_S);
    GLStates(OpenGLData(m_pPrivate)).Disable(GL_TEXTURE_GEN_T);
    GLStates(OpenGLData(m_pPrivate)).Disable(GL_TEXTURE_GEN_R);
    GLStates(OpenGLData(m_pPrivate)).Disable(GL_TEXTURE_GEN_Q);

    const bool combine = data != nullptr && data->m_Extensions.m_bCombine;
    // Replace wins over the other bits. A combine format without the extension falls to
    // modulation, even with the plain bit set; plain without combine gets the projected light.
    if ((m_nFormat & TEXTURE_FORMAT_REPLACE) != 0)
        GLStates(OpenGLData(m_pPrivate)).TexEnv(GL_TEXTURE_ENV_MODE, GL_REPLACE);
    else if ((m_nFormat & TEXTURE_FORMAT_COMBINE) != 0 && combine)
        ApplyInterpolation();
    else if ((m_nFormat & (TEXTURE_FORMAT_COMBINE | TEXTURE_FORMAT_PLAIN)) == TEXTURE_FORMAT_PLAIN)
        ApplyProjectedLight();
    else
        ApplyModulation(combine);
}

ResultCode C3DTextureOpenGL12::CopyFromRenderTarget(uint8_t update, uint8_t wholeWindow, uint8_t grey,
                                                    uint32_t level)
{
    GLStates(OpenGLData(m_pPrivate)).Enable(GL_TEXTURE_2D);
    if (m_nTextureName == 0)
    {
        // A texture that has no picture yet gets its own name, never the default texture.
        GLuint texture = 0;
        glGenTextures(1, &texture);
        m_nTextureName = texture;
        Bind(0);
        // GL's default minifying filter needs mipmaps, and a copy fills only one level, so the
        // texture would otherwise be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    Bind(0);
    const GLenum internalFormat = grey ? GL_LUMINANCE : GL_RGB;
    // An 800 x 600 window gives a 1024 x 1024 copy; what lies beyond the window's edge is
    // undefined.
    uint32_t width = RoundUpPowerOfTwo(wholeWindow ? m_pPrivate->m_nRealWidth : m_nWidth);
    uint32_t height = RoundUpPowerOfTwo(wholeWindow ? m_pPrivate->m_nRealHeight : m_nHeight);
    const C3DCamera* camera = OpenGLCamera(m_pPrivate);
    const uint32_t orientation = camera != nullptr ? camera->GetOrientation() : 1;
    if (orientation == 3 || orientation == 4)
        std::swap(width, height);
    // An update writes into an image that must already exist at this level with at least this
    // size; the other branch makes the image anew, and only there does grey count.
    if (update)
        glCopyTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, 0, 0, static_cast<GLsizei>(width),
                            static_cast<GLsizei>(height));
    else
        glCopyTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), internalFormat, 0, 0,
                         static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0);
    return RESULT_OK;
}
