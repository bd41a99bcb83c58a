#pragma once
// Flexible vertex format codes decoded into field offsets, and primitive
// counts into vertex counts.
#include "platform/d3d8/d3d8types.h"

constexpr UINT kMaxTextureSets = 8;

struct CVertexLayout
{
    DWORD m_nFvf = 0;
    UINT m_nStride = 0;
    bool m_bPretransformed = false; // XYZRHW: x, y in pixels, z depth, rhw
    int m_nNormal = -1;             // byte offsets, -1 when absent
    int m_nPointSize = -1;
    int m_nDiffuse = -1;
    int m_nSpecular = -1;
    UINT m_nTextureSets = 0;
    int m_aTexture[kMaxTextureSets] = {};
    UINT m_aTextureSize[kMaxTextureSets] = {}; // floats per set, 1 to 4
};

// False for a code without a position or with unknown bits.
bool DecodeVertexFormat(DWORD fvf, CVertexLayout* layout);

// Vertices that a primitive count of the type reads; 0 for an unknown type.
UINT VerticesOfPrimitives(D3DPRIMITIVETYPE type, UINT primitiveCount);
