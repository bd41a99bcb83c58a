#pragma once
// The four vertex-format objects of the Direct3D renderer. Vertices live in a system-memory vertex
// buffer in the layout of the format; colours are stored as given (ARGB).
#include "render_d3d8/object_dx81.h"

extern const C3DVertexLayoutDX81 LAYOUT_LIT_TEX_DX81;
extern const C3DVertexLayoutDX81 LAYOUT_LIT_MULTI_TEX_DX81;
extern const C3DVertexLayoutDX81 LAYOUT_COLOR_DX81;
extern const C3DVertexLayoutDX81 LAYOUT_COLOR_TEX_DX81;

// The vertex buffer and the field accessors, driven by the format's layout.
class C3DObjectVerticesDX81 : public C3DObjectDX81
{
public:
    using C3DObjectDX81::C3DObjectDX81;

    // The locked vertices (null while unlocked) and the stride.
    void* GetVertices(uint8_t* stride) override;
    ResultCode Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount) override;
    ResultCode Lock() override;
    void SetVertex(uint32_t index, float x, float y, float z, uint32_t diffuse, float u, float v, float nx,
                   float ny, float nz, uint32_t specular) override;
    void SetVertexPosition(uint32_t index, float x, float y, float z) override;
    void SetVertexUV(uint32_t index, float u, float v) override;
    void SetVertexUV2(uint32_t index, float u, float v) override;
    void SetVertexNormal(uint32_t index, float x, float y, float z) override;
    void SetVertexColor(uint32_t index, uint32_t color) override;
    void SetVertexSpecular(uint32_t index, uint32_t color) override;
    void GetVertex(uint32_t index, float* position, uint32_t* diffuse, float* uv, float* normal,
                   uint32_t* specular) override;
    C3DVector3 GetVertexPosition(uint32_t index) override;
    C3DVector2 GetVertexUV(uint32_t index) override;
    C3DVector2 GetVertexUV2(uint32_t index) override;
    C3DVector3 GetVertexNormal(uint32_t index) override;
    uint32_t GetVertexColor(uint32_t index) override;
    uint32_t GetVertexSpecular(uint32_t index) override;

private:
    // The field of a locked vertex, or null when the format lacks it, the index is out of range or the
    // buffer is not locked.
    BYTE* Field(uint32_t index, int8_t offset) const;
    void PutFloats(uint32_t index, int8_t offset, const float* values, int count);
    bool GetFloats(uint32_t index, int8_t offset, float* values, int count) const;

    uint32_t m_nVertexCapacity = 0;
};

// Format 0x2: position, normal, diffuse, specular, u v (40 bytes).
class C3DObjectLitTexDX81 : public C3DObjectVerticesDX81
{
public:
    explicit C3DObjectLitTexDX81(CWorldPrivate* privateBlock)
        : C3DObjectVerticesDX81(privateBlock, LAYOUT_LIT_TEX_DX81)
    {
    }
};

// Format 0x4: as 0x2 plus a second u v pair (48 bytes).
class C3DObjectLitMultiTexDX81 : public C3DObjectVerticesDX81
{
public:
    explicit C3DObjectLitMultiTexDX81(CWorldPrivate* privateBlock)
        : C3DObjectVerticesDX81(privateBlock, LAYOUT_LIT_MULTI_TEX_DX81)
    {
    }
};

// Format 0x8: position, diffuse (16 bytes), the point sprites.
class C3DObjectColorDX81 : public C3DObjectVerticesDX81
{
public:
    explicit C3DObjectColorDX81(CWorldPrivate* privateBlock)
        : C3DObjectVerticesDX81(privateBlock, LAYOUT_COLOR_DX81)
    {
    }
};

// Format 0x10: position, diffuse, u v (24 bytes), the screen quads in the 2D projection.
class C3DObjectColorTexDX81 : public C3DObjectVerticesDX81
{
public:
    explicit C3DObjectColorTexDX81(CWorldPrivate* privateBlock)
        : C3DObjectVerticesDX81(privateBlock, LAYOUT_COLOR_TEX_DX81)
    {
    }
    ResultCode BeginDraw() override;
};
