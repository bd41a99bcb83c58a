#pragma once
// The render target of a device: the window's own buffers when they have
// the back buffer's size, else a framebuffer object of that size that
// Present stretches onto the window.
#include "platform/d3d8/d3d8types.h"
#include "platform/d3d8/gl_state.h"
#include "platform/win32/screen_fit.h"

#include <vector>

class CBackBuffer
{
public:
    CBackBuffer() = default;
    CBackBuffer(const CBackBuffer&) = delete;
    CBackBuffer& operator=(const CBackBuffer&) = delete;
    ~CBackBuffer() { Destroy(); }

    // False when the framebuffer object cannot be made.
    bool Create(UINT width, UINT height, D3DFORMAT format, bool depthStencil, int windowWidth,
                int windowHeight, CGlState& gl);
    void Destroy();

    GLuint Framebuffer() const { return m_nFramebuffer; }
    UINT Width() const { return m_nWidth; }
    UINT Height() const { return m_nHeight; }
    D3DFORMAT Format() const { return m_eFormat; }
    bool HasDepthStencil() const { return m_bDepthStencil; }
    // True when drawing goes into the window's buffers directly.
    bool IsWindow() const { return m_nFramebuffer == 0; }

    // The whole target as B, G, R, A bytes, top row first.
    void Read(std::vector<BYTE>* texels, CGlState& gl) const;
    void Write(const std::vector<BYTE>& texels, CGlState& gl) const;
    // Copies the target onto the window's back buffer.
    void CopyToWindow(int windowWidth, int windowHeight, CGlState& gl) const;
    // Full screen: scaled into its place on the screen, black around it.
    void ShowOnScreen(const CScreenFit& fit, int screenHeight, CGlState& gl) const;

private:
    UINT m_nWidth = 0;
    UINT m_nHeight = 0;
    D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;
    bool m_bDepthStencil = false;
    GLuint m_nFramebuffer = 0;
    GLuint m_nColor = 0;
    GLuint m_nDepth = 0;
};
