#pragma once
// The four vertex-format objects of the OpenGL renderer. Each keeps one interleaved vertex array in the
// layout of its format; diffuse colours are stored with red and blue exchanged (memory order R, G, B, A)
// and texture coordinates as (u, 1 - v).
#include "render_gl/object_gl.h"

#include <cstdint>

// Where the fields of a vertex lie (byte offsets; -1: the format has no such field). The position is
// always first.
struct C3DVertexLayoutOpenGL12
{
    uint8_t m_nSize;
    int8_t m_nNormal;
    int8_t m_nDiffuse;
    int8_t m_nSpecular;
    int8_t m_nUV;
    int8_t m_nUV2;
    // Immediate mode sends the zero normal (a textured kind without normals).
    bool m_bZeroNormal;
};

extern const C3DVertexLayoutOpenGL12 LAYOUT_LIT_TEX_GL;
extern const C3DVertexLayoutOpenGL12 LAYOUT_LIT_MULTI_TEX_GL;
extern const C3DVertexLayoutOpenGL12 LAYOUT_COLOR_GL;
extern const C3DVertexLayoutOpenGL12 LAYOUT_COLOR_TEX_GL;

// What the four kinds share: the vertex array, its accessors, the immediate drawing of one batch and
// the client-array pointers, all driven by the kind's layout.
class C3DObjectVerticesOpenGL12 : public C3DObjectOpenGL12
{
public:
    C3DObjectVerticesOpenGL12(CWorldPrivate* privateBlock, const C3DVertexLayoutOpenGL12& layout);
    ~C3DObjectVerticesOpenGL12() override;

    // Frees the vertex array, then the base's release.
    ResultCode ReleaseBuffers() override;
    void* GetVertices(uint8_t* stride) override;
    // The base's buffers, then a zeroed array of vertexCount vertices.
    ResultCode Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount) override;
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
    void DrawBatchImmediate(const C3DBatch* batch) override;
    void SetVertexPointer(uint32_t firstVertex) override;
    void SetTexCoordPointer(uint32_t firstVertex) override;
    void SetNormalPointer(uint32_t firstVertex) override;
    void SetColorPointer(uint32_t firstVertex) override;

    const C3DVertexLayoutOpenGL12& GetLayout() const { return m_Layout; }

private:
    // The vertex, or null for a number outside the array.
    uint8_t* Vertex(uint32_t index) const;
    float* Field(uint32_t index, int8_t offset) const;
    void FreeVertices();

    const C3DVertexLayoutOpenGL12& m_Layout;
    uint32_t m_nVertexCapacity;
};

// Format 0x2: position, normal, diffuse, specular, u v (40 bytes).
class C3DObjectLitTexOpenGL12 : public C3DObjectVerticesOpenGL12
{
public:
    explicit C3DObjectLitTexOpenGL12(CWorldPrivate* privateBlock);
};

// Format 0x4: as 0x2 plus a second u v pair (48 bytes).
class C3DObjectLitMultiTexOpenGL12 : public C3DObjectVerticesOpenGL12
{
public:
    explicit C3DObjectLitMultiTexOpenGL12(CWorldPrivate* privateBlock);
};

// Format 0x8: position, diffuse (16 bytes), the point sprites.
class C3DObjectColorOpenGL12 : public C3DObjectVerticesOpenGL12
{
public:
    explicit C3DObjectColorOpenGL12(CWorldPrivate* privateBlock);
};

// Format 0x10: position, diffuse, u v (24 bytes), the screen quads: placed by their own matrix in the
// 2D projection.
class C3DObjectColorTexOpenGL12 : public C3DObjectVerticesOpenGL12
{
public:
    explicit C3DObjectColorTexOpenGL12(CWorldPrivate* privateBlock);
    ResultCode BeginDraw() override;
};
