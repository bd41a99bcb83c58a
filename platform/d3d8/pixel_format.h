#pragma once
// Texel formats of the layer: sizes, their OpenGL storage and conversion to
// and from floating-point RGBA.
#include "platform/d3d8/d3d8types.h"

#include <GL/glew.h>

struct CPixelFormat
{
    D3DFORMAT m_eFormat;
    UINT m_nBytes; // per texel
    GLenum m_eInternal;
    GLenum m_eFormatGl;
    GLenum m_eType;
    GLint m_aSwizzle[4];
};

// Null for a format that cannot hold texels (depth, index, unknown).
const CPixelFormat* FindPixelFormat(D3DFORMAT format);

// Texels of a colour format to and from RGBA in 0..1 (4 floats a texel).
// Formats without colour read as white (A8), without alpha as opaque.
void DecodeTexels(D3DFORMAT format, const BYTE* texels, UINT count, float* rgba);
void EncodeTexels(D3DFORMAT format, const float* rgba, UINT count, BYTE* texels);
