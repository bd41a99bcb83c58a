#pragma once
// One interleaved vertex array in the field layout of an object format, over memory that a renderer
// supplies (its own array, or a device buffer while it is locked), with the reads and writes of every
// field. The renderer chooses how colours and the v coordinate are kept.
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

class C3DVertexStore
{
public:
    C3DVertexStore(const C3DVertexLayout& layout, uint32_t coding) : m_Layout(layout), m_nCoding(coding) {}

    // The memory of `capacity` vertices; null detaches it, and every access then does nothing.
    void Attach(uint8_t* memory, uint32_t capacity)
    {
        m_pMemory = memory;
        m_nCapacity = memory != nullptr ? capacity : 0;
    }
    uint8_t* Memory() const { return m_pMemory; }
    uint32_t Capacity() const { return m_nCapacity; }
    const C3DVertexLayout& Layout() const { return m_Layout; }

    // The vertex, or null outside the memory.
    uint8_t* Vertex(uint32_t index) const
    {
        return index < m_nCapacity ? m_pMemory + static_cast<size_t>(index) * m_Layout.m_nSize : nullptr;
    }
    // A field of the vertex at a layout offset, or null when the format lacks it or the vertex is outside.
    uint8_t* Field(uint32_t index, int8_t offset) const
    {
        uint8_t* vertex = offset >= 0 ? Vertex(index) : nullptr;
        return vertex != nullptr ? vertex + offset : nullptr;
    }

    // Every field the format has; the second pair takes the first's u v.
    void Set(uint32_t index, float x, float y, float z, uint32_t diffuse, float u, float v, float nx,
             float ny, float nz, uint32_t specular);
    void SetPosition(uint32_t index, float x, float y, float z);
    void SetUV(uint32_t index, float u, float v);
    void SetUV2(uint32_t index, float u, float v);
    void SetNormal(uint32_t index, float x, float y, float z);
    void SetColor(uint32_t index, uint32_t color);
    void SetSpecular(uint32_t index, uint32_t color);

    // The fields the format has into the outputs that are not null; the others stay as they are.
    void Get(uint32_t index, float* position, uint32_t* diffuse, float* uv, float* normal,
             uint32_t* specular) const;
    // Each field as given to its setter; zero when the format lacks it or the vertex is outside.
    C3DVector3 Position(uint32_t index) const;
    C3DVector2 UV(uint32_t index) const;
    C3DVector2 UV2(uint32_t index) const;
    C3DVector3 Normal(uint32_t index) const;
    uint32_t Color(uint32_t index) const;
    uint32_t Specular(uint32_t index) const;

private:
    void PutFloats(uint32_t index, int8_t offset, const float* values, int count);
    bool GetFloats(uint32_t index, int8_t offset, float* values, int count) const;
    void PutUV(uint32_t index, int8_t offset, float u, float v);
    C3DVector2 GetUV(uint32_t index, int8_t offset) const;
    void PutWord(uint32_t index, int8_t offset, uint32_t value);
    uint32_t GetWord(uint32_t index, int8_t offset) const;

    const C3DVertexLayout& m_Layout;
    const uint32_t m_nCoding;
    uint8_t* m_pMemory = nullptr;
    uint32_t m_nCapacity = 0;
};
