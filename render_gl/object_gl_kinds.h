#pragma once
// The four vertex-format objects of the OpenGL renderer. Each keeps one interleaved vertex array of its
// own in the layout of its format.
#include "render_gl/object_gl.h"

#include <cstdint>
#include <memory>

// What the four kinds share: the vertex array, the immediate drawing of one batch and the client-array
// pointers, all driven by the kind's layout.
class C3DObjectVerticesOpenGL12 : public C3DObjectOpenGL12
{
public:
    using C3DObjectOpenGL12::C3DObjectOpenGL12;

    // Frees the vertex array, then the base's release.
    ResultCode ReleaseBuffers() override;
    // The base's buffers, then a zeroed array of vertexCount vertices.
    ResultCode Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawBatchImmediate(const C3DBatch* batch) override;
    void SetVertexPointer(uint32_t firstVertex) override;
    void SetTexCoordPointer(uint32_t firstVertex) override;
    void SetNormalPointer(uint32_t firstVertex) override;
    void SetColorPointer(uint32_t firstVertex) override;

private:
    void FreeVertices();

    std::unique_ptr<uint8_t[]> m_pArray;
};

// Format 0x2: position, normal, diffuse, specular, u v (40 bytes).
class C3DObjectLitTexOpenGL12 : public C3DObjectVerticesOpenGL12
{
public:
    explicit C3DObjectLitTexOpenGL12(CWorldPrivate* privateBlock)
        : C3DObjectVerticesOpenGL12(privateBlock, VERTEX_LAYOUT_LIT_TEX)
    {
    }
};

// Format 0x4: as 0x2 plus a second u v pair (48 bytes).
class C3DObjectLitMultiTexOpenGL12 : public C3DObjectVerticesOpenGL12
{
public:
    explicit C3DObjectLitMultiTexOpenGL12(CWorldPrivate* privateBlock)
        : C3DObjectVerticesOpenGL12(privateBlock, VERTEX_LAYOUT_LIT_MULTI_TEX)
    {
    }
};

// Format 0x8: position, diffuse (16 bytes), the point sprites.
class C3DObjectColorOpenGL12 : public C3DObjectVerticesOpenGL12
{
public:
    explicit C3DObjectColorOpenGL12(CWorldPrivate* privateBlock)
        : C3DObjectVerticesOpenGL12(privateBlock, VERTEX_LAYOUT_COLOR)
    {
    }
};

// Format 0x10: position, diffuse, u v (24 bytes), the screen quads: placed by their own matrix in the
// 2D projection.
class C3DObjectColorTexOpenGL12 : public C3DObjectVerticesOpenGL12
{
public:
    explicit C3DObjectColorTexOpenGL12(CWorldPrivate* privateBlock)
        : C3DObjectVerticesOpenGL12(privateBlock, VERTEX_LAYOUT_COLOR_TEX)
    {
    }
    ResultCode BeginDraw() override;
    void PopMatrix() override;
};
