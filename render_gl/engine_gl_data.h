#pragma once
// The OpenGL renderer's block, published in the world's m_pRendererData: window, device and rendering
// contexts, the palette, and what the implementation offers.
#include "platform/win32/windows.h"
#include "render_gl/gl_states.h"

#include <cstdint>

// What the extension library found on the current context. The entry points themselves are the
// library's; a feature counts only when its entry points resolved.
struct C3DOpenGLExtensions
{
    uint8_t m_bReady;           // the library was initialised on this context
    uint8_t m_bMultitexture;    // glActiveTextureARB, glMultiTexCoord2fARB
    uint8_t m_bPointParameters; // glPointParameterf, glPointParameterfv
    uint8_t m_bPointSprite;     // GL_POINT_SPRITE and GL_COORD_REPLACE
    uint8_t m_bCombine;         // GL_COMBINE_ARB texture environment
    uint8_t m_bShaderObjects;   // the ARB shader objects with fragment shaders
};

class C3DEngineOpenGL12;

struct C3DEngineOpenGL12Data
{
    HWND m_hWnd;
    HDC m_hDC;
    HGLRC m_hRC;
    HPALETTE m_hPalette;
    C3DOpenGLExtensions m_Extensions;
    uint8_t m_bVersion14;
    uint8_t m_bMultitexture;
    // The engine that published the block: its camera serves the textures and shadows.
    C3DEngineOpenGL12* m_pEngine;
    // The states set on the context, so that the draws leave out what is already set.
    mutable CGLStates m_States;
};

struct CWorldPrivate;
// The renderer block of the world (null when the OpenGL renderer has not published one).
C3DEngineOpenGL12Data* OpenGLData(const CWorldPrivate* privateBlock);
