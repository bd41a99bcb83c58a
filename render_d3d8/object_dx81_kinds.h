#pragma once
// The four vertex-format objects of the Direct3D renderer: each a layout and its vertex format code.
#include "render_d3d8/object_dx81.h"

// Format 0x2: position, normal, diffuse, specular, u v (40 bytes).
class C3DObjectLitTexDX81 : public C3DObjectDX81
{
public:
    explicit C3DObjectLitTexDX81(CWorldPrivate* privateBlock)
        : C3DObjectDX81(privateBlock, VERTEX_LAYOUT_LIT_TEX,
                        D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1)
    {
    }
};

// Format 0x4: as 0x2 plus a second u v pair (48 bytes).
class C3DObjectLitMultiTexDX81 : public C3DObjectDX81
{
public:
    explicit C3DObjectLitMultiTexDX81(CWorldPrivate* privateBlock)
        : C3DObjectDX81(privateBlock, VERTEX_LAYOUT_LIT_MULTI_TEX,
                        D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2)
    {
    }
};

// Format 0x8: position, diffuse (16 bytes), the point sprites.
class C3DObjectColorDX81 : public C3DObjectDX81
{
public:
    explicit C3DObjectColorDX81(CWorldPrivate* privateBlock)
        : C3DObjectDX81(privateBlock, VERTEX_LAYOUT_COLOR, D3DFVF_XYZ | D3DFVF_DIFFUSE)
    {
    }
};

// Format 0x10: position, diffuse, u v (24 bytes), the screen quads in the 2D projection.
class C3DObjectColorTexDX81 : public C3DObjectDX81
{
public:
    explicit C3DObjectColorTexDX81(CWorldPrivate* privateBlock)
        : C3DObjectDX81(privateBlock, VERTEX_LAYOUT_COLOR_TEX, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1)
    {
    }
    ResultCode BeginDraw() override;
};
