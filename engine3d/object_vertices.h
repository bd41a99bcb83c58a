#pragma once
// The object core with its vertices kept in the field layout of its format: every vertex accessor of the
// interface, once for all renderers. The renderer feeds it the memory (its own array, or a device buffer
// while it is locked) and chooses how colours and the v coordinate are kept; without memory the setters
// do nothing and the getters answer zero.
#include "engine3d/object_private.h"
#include "engine3d/vector.h"

#include <cstddef>
#include <cstdint>

// Where the fields of a vertex lie (byte offsets; -1: the format has no such field). The position is
// always first.
struct C3DVertexLayout
{
    uint8_t m_nSize;
    int8_t m_nNormal;
    int8_t m_nDiffuse;
    int8_t m_nSpecular;
    int8_t m_nUV;
    int8_t m_nUV2;
};

// Format 0x2: position, normal, diffuse, specular, u v (40 bytes).
extern const C3DVertexLayout VERTEX_LAYOUT_LIT_TEX;
// Format 0x4: as 0x2 plus a second u v pair (48 bytes).
extern const C3DVertexLayout VERTEX_LAYOUT_LIT_MULTI_TEX;
// Format 0x8: position, diffuse (16 bytes), the point sprites.
extern const C3DVertexLayout VERTEX_LAYOUT_COLOR;
// Format 0x10: position, diffuse, u v (24 bytes), the screen quads.
extern const C3DVertexLayout VERTEX_LAYOUT_COLOR_TEX;

// How the values are kept in memory (bits).
enum C3DVertexCoding : uint32_t
{
    VERTEX_CODING_PLAIN = 0,         // diffuse colours 0xAARRGGBB, v as given
    VERTEX_CODING_SWAP_RED_BLUE = 1, // diffuse colours 0xAABBGGRR: memory order red, green, blue, alpha
    VERTEX_CODING_FLIP_V = 2         // v kept as 1 - v
};

// 0xAARRGGBB and 0xAABBGGRR into each other: red and blue exchanged.
inline uint32_t SwapRedBlue(uint32_t colour)
{
    return (colour & 0xFF00FF00u) | ((colour >> 16) & 0xFFu) | ((colour & 0xFFu) << 16);
}

class C3DObjectVertices : public C3DObjectPrivate
{
public:
    C3DObjectVertices(CWorldPrivate* privateBlock, const C3DVertexLayout& layout, uint32_t coding)
        : C3DObjectPrivate(privateBlock), m_Layout(layout), m_nCoding(coding)
    {
    }

    // The memory (null without) and the layout's stride.
    void* GetVertices(uint8_t* stride) override;
    // Every field the format has; the second pair takes the first's u v.
    void SetVertex(uint32_t index, float x, float y, float z, uint32_t diffuse, float u, float v, float nx,
                   float ny, float nz, uint32_t specular) override;
    void SetVertexPosition(uint32_t index, float x, float y, float z) override;
    void SetVertexUV(uint32_t index, float u, float v) override;
    void SetVertexUV2(uint32_t index, float u, float v) override;
    void SetVertexNormal(uint32_t index, float x, float y, float z) override;
    void SetVertexColor(uint32_t index, uint32_t color) override;
    void SetVertexSpecular(uint32_t index, uint32_t color) override;
    // The fields the format has into the outputs that are not null; the others stay as they are.
    void GetVertex(uint32_t index, float* position, uint32_t* diffuse, float* uv, float* normal,
                   uint32_t* specular) override;
    // Each field as given to its setter; zero when the format lacks it or the vertex is outside.
    C3DVector3 GetVertexPosition(uint32_t index) override;
    C3DVector2 GetVertexUV(uint32_t index) override;
    C3DVector2 GetVertexUV2(uint32_t index) override;
    C3DVector3 GetVertexNormal(uint32_t index) override;
    uint32_t GetVertexColor(uint32_t index) override;
    uint32_t GetVertexSpecular(uint32_t index) override;

    const C3DVertexLayout& GetLayout() const { return m_Layout; }

protected:
    // The memory of `capacity` vertices; null detaches it.
    void AttachVertices(uint8_t* memory, uint32_t capacity)
    {
        m_pVertexMemory = memory;
        m_nVertexCapacity = memory != nullptr ? capacity : 0;
    }
    uint8_t* VertexMemory() const { return m_pVertexMemory; }
    // The vertex, or null outside the memory.
    uint8_t* Vertex(uint32_t index) const
    {
        return index < m_nVertexCapacity ? m_pVertexMemory + static_cast<size_t>(index) * m_Layout.m_nSize
                                         : nullptr;
    }
    // A field of the vertex at a layout offset, or null when the format lacks it or the vertex is outside.
    uint8_t* Field(uint32_t index, int8_t offset) const
    {
        uint8_t* vertex = offset >= 0 ? Vertex(index) : nullptr;
        return vertex != nullptr ? vertex + offset : nullptr;
    }

private:
    void PutFloats(uint32_t index, int8_t offset, const float* values, int count);
    bool GetFloats(uint32_t index, int8_t offset, float* values, int count) const;
    void PutUV(uint32_t index, int8_t offset, float u, float v);
    C3DVector2 GetUV(uint32_t index, int8_t offset) const;
    void PutWord(uint32_t index, int8_t offset, uint32_t value);
    uint32_t GetWord(uint32_t index, int8_t offset) const;

    const C3DVertexLayout& m_Layout;
    const uint32_t m_nCoding;
    uint8_t* m_pVertexMemory = nullptr;
    uint32_t m_nVertexCapacity = 0;
};
