/*
 * Keeps the picture a device draws into, either in the window's framebuffer 0 or in a framebuffer
 * object with its own renderbuffers. Create picks between the two, and a framebuffer name of 0 is
 * what the other methods test to tell them apart. Read and Write exchange top-down BGRA rows with
 * GL's bottom-up ones, and CopyToWindow and ShowOnScreen put the finished picture on framebuffer
 * 0. Every call needs the GL context current.
 */
#include "platform/d3d8/back_buffer.h"

#include <cstring>

bool CBackBuffer::Create(UINT width, UINT height, D3DFORMAT format, bool depthStencil, int windowWidth,
                         int windowHeight, CGlState& gl)
{
    // Frees the objects of an earlier size and sets the names to 0, which the window case below
    // relies on.
    Destroy();
    m_nWidth = width;
    m_nHeight = height;
    m_eFormat = format;
    m_bDepthStencil = depthStencil;
    if (static_cast<int>(width) == windowWidth && static_cast<int>(height) == windowHeight)
    {
        gl.BindFramebuffer(0);
        return true;
    }
    glCreateRenderbuffers(1, &m_nColor);
    // Without alpha in the format, destination alpha reads as one.
    const bool alpha = format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5;
    glNamedRenderbufferStorage(m_nColor, alpha ? GL_RGBA8 : GL_RGB8, static_cast<GLsizei>(width),
                               static_cast<GLsizei>(height));
    glCreateFramebuffers(1, &m_nFramebuffer);
    glNamedFramebufferRenderbuffer(m_nFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_nColor);
    if (depthStencil)
    {
        glCreateRenderbuffers(1, &m_nDepth);
        glNamedRenderbufferStorage(m_nDepth, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                                   static_cast<GLsizei>(height));
        glNamedFramebufferRenderbuffer(m_nFramebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                       m_nDepth);
    }
    if (glCheckNamedFramebufferStatus(m_nFramebuffer, GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        // Afterwards the names are 0, just as in the window case, so only the false answer tells a
        // failure from drawing straight into the window.
        Destroy();
        return false;
    }
    gl.BindFramebuffer(m_nFramebuffer);
    return true;
}

void CBackBuffer::Destroy()
{
    if (m_nFramebuffer != 0)
        glDeleteFramebuffers(1, &m_nFramebuffer);
    if (m_nColor != 0)
        glDeleteRenderbuffers(1, &m_nColor);
    if (m_nDepth != 0)
        glDeleteRenderbuffers(1, &m_nDepth);
    m_nFramebuffer = m_nColor = m_nDepth = 0;
}

// Needs no padding between rows: at four bytes a texel each row is a multiple of 4, GL's default
// pack alignment. Leaves this target bound as the framebuffer.
void CBackBuffer::Read(std::vector<BYTE>* texels, CGlState& gl) const
{
    const size_t pitch = static_cast<size_t>(m_nWidth) * 4;
    std::vector<BYTE> bottomFirst(pitch * m_nHeight);
    gl.BindFramebuffer(m_nFramebuffer);
    // The window's framebuffer has no colour attachment 0 and a framebuffer object has no GL_BACK,
    // so the source depends on which one is bound.
    glReadBuffer(m_nFramebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, static_cast<GLsizei>(m_nWidth), static_cast<GLsizei>(m_nHeight), GL_BGRA,
                 GL_UNSIGNED_BYTE, bottomFirst.data());
    texels->resize(bottomFirst.size());
    // Turns the picture over: with 480 rows, row 0 is taken from GL row 479 and row 479 from GL
    // row 0.
    for (UINT row = 0; row < m_nHeight; ++row)
        std::memcpy(texels->data() + row * pitch, bottomFirst.data() + (m_nHeight - 1 - row) * pitch, pitch);
}

// Expects width times height times 4 bytes in the layout Read produces; the size is not checked.
void CBackBuffer::Write(const std::vector<BYTE>& texels, CGlState& gl) const
{
    // Through a texture and a blit, which no fragment state touches.
    GLuint texture = 0, source = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glTextureStorage2D(texture, 1, GL_RGBA8, static_cast<GLsizei>(m_nWidth), static_cast<GLsizei>(m_nHeight));
    const size_t pitch = static_cast<size_t>(m_nWidth) * 4;
    // Sent row by row because the order is reversed: the first row of the input lands in the
    // texture's highest row.
    for (UINT row = 0; row < m_nHeight; ++row)
        glTextureSubImage2D(texture, 0, 0, static_cast<GLint>(m_nHeight - 1 - row),
                            static_cast<GLsizei>(m_nWidth), 1, GL_BGRA, GL_UNSIGNED_BYTE,
                            texels.data() + row * pitch);
    glCreateFramebuffers(1, &source);
    glNamedFramebufferTexture(source, GL_COLOR_ATTACHMENT0, texture, 0);
    // A blit skips the fragment stages but is still clipped by the scissor test.
    gl.Enable(GL_SCISSOR_TEST, false);
    gl.ColorMask(0xF);
    const GLint w = static_cast<GLint>(m_nWidth), h = static_cast<GLint>(m_nHeight);
    glBlitNamedFramebuffer(source, m_nFramebuffer, 0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glDeleteFramebuffers(1, &source);
    glDeleteTextures(1, &texture);
}

void CBackBuffer::CopyToWindow(int windowWidth, int windowHeight, CGlState& gl) const
{
    // With framebuffer 0 the picture is already in the window; a window without area has nothing
    // to receive it.
    if (m_nFramebuffer == 0 || windowWidth <= 0 || windowHeight <= 0)
        return;
    gl.Enable(GL_SCISSOR_TEST, false);
    gl.ColorMask(0xF);
    const GLint w = static_cast<GLint>(m_nWidth), h = static_cast<GLint>(m_nHeight);
    // Equal sizes are copied texel for texel; only a real stretch is filtered.
    const bool same = w == windowWidth && h == windowHeight;
    glBlitNamedFramebuffer(m_nFramebuffer, 0, 0, 0, w, h, 0, 0, windowWidth, windowHeight,
                           GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
}

void CBackBuffer::ShowOnScreen(const CScreenFit& fit, int screenHeight, CGlState& gl) const
{
    if (m_nFramebuffer == 0 || fit.m_nWidth <= 0 || fit.m_nHeight <= 0)
        return;
    // The clear below obeys both the scissor rectangle and the colour mask, so both are opened
    // first or parts of the border would keep old pixels.
    gl.Enable(GL_SCISSOR_TEST, false);
    gl.ColorMask(0xF);
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glClearNamedFramebufferfv(0, GL_COLOR, 0, black);
    const GLint w = static_cast<GLint>(m_nWidth), h = static_cast<GLint>(m_nHeight);
    // GL rows run bottom up.
    const GLint bottom = screenHeight - fit.m_nY - fit.m_nHeight;
    const bool same = w == fit.m_nWidth && h == fit.m_nHeight;
    glBlitNamedFramebuffer(m_nFramebuffer, 0, 0, 0, w, h, fit.m_nX, bottom, fit.m_nX + fit.m_nWidth,
                           bottom + fit.m_nHeight, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
}
