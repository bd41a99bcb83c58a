/*
 * Turns a vertex format code into byte offsets by walking the elements in their fixed memory order
 * with a running offset, which ends as the stride. Position, normal, diffuse and one 2-float
 * texture set give normal 12, diffuse 24, texture 28 and stride 36. A separate function converts
 * primitive counts to vertex counts.
 */
#include "platform/d3d8/vertex_layout.h"

bool DecodeVertexFormat(DWORD fvf, CVertexLayout* layout)
{
    // The upper 16 bits are all accepted, as they hold a 2-bit size code for each of eight texture
    // sets.
    constexpr DWORD kKnown = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                             D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | D3DFVF_LASTBETA_UBYTE4 | 0xFFFF0000u;
    if ((fvf & ~kKnown) != 0)
        return false;
    // Built in a local, so the caller's layout stays untouched on failure.
    CVertexLayout out;
    out.m_nFvf = fvf;
    UINT offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK)
    {
    case D3DFVF_XYZ:
        offset = 12;
        break;
    case D3DFVF_XYZRHW:
        offset = 16;
        out.m_bPretransformed = true;
        break;
    // The codes rise in steps of 2 from XYZRHW: XYZB2 gives (8 - 4) / 2 = 2 weights and an offset
    // of 20.
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5:
        // Blend weights are skipped: vertex blending is not done.
        offset = 12 + 4 * (((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZRHW) / 2);
        break;
    default:
        return false;
    }
    // An element the format has starts where the ones before it end.
    const auto place = [fvf, &offset](DWORD flag, int& element, UINT bytes)
    {
        // An absent element keeps its -1 and takes no space.
        if ((fvf & flag) == 0)
            return;
        element = static_cast<int>(offset);
        offset += bytes;
    };
    // The order of these calls is the order in the vertex; swapping two would shift the offsets.
    place(D3DFVF_NORMAL, out.m_nNormal, 12);
    place(D3DFVF_PSIZE, out.m_nPointSize, 4);
    place(D3DFVF_DIFFUSE, out.m_nDiffuse, 4);
    place(D3DFVF_SPECULAR, out.m_nSpecular, 4);
    out.m_nTextureSets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field can exceed the arrays, so this has to precede the loop.
    if (out.m_nTextureSets > kMaxTextureSets)
        return false;
    for (UINT i = 0; i < out.m_nTextureSets; ++i)
    {
        // Indexed by size code, where 0 means two floats and 3 means one.
        static const UINT kSizes[4] = {2, 3, 4, 1};
        const UINT size = kSizes[(fvf >> (16 + 2 * i)) & 3];
        out.m_aTexture[i] = static_cast<int>(offset);
        out.m_aTextureSize[i] = size;
        offset += 4 * size;
    }
    out.m_nStride = offset;
    *layout = out;
    return true;
}

UINT VerticesOfPrimitives(D3DPRIMITIVETYPE type, UINT primitiveCount)
{
    switch (type)
    {
    case D3DPT_POINTLIST:
        return primitiveCount;
    case D3DPT_LINELIST:
        return primitiveCount * 2;
    case D3DPT_LINESTRIP:
        return primitiveCount + 1;
    case D3DPT_TRIANGLELIST:
        return primitiveCount * 3;
    // After the first triangle each vertex adds another, so 4 triangles read 6 vertices.
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return primitiveCount + 2;
    }
    return 0;
}
