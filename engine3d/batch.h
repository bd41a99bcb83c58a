#pragma once
// Batch records of index buffers: which run of indices and vertices one subset draws, how, and with
// which face culling.
#include <cstdint>

enum C3DPrimitiveType : uint32_t
{
    PRIMITIVE_TRIANGLE_STRIP = 0,
    PRIMITIVE_TRIANGLE_LIST = 1,
    PRIMITIVE_TRIANGLE_FAN = 2,
    PRIMITIVE_LINE_LIST = 3,
    PRIMITIVE_LINE_STRIP = 4,
    PRIMITIVE_POINT_LIST = 5
};

// Mode 3 culls as mode 1; any other value (the axes and pyramid shapes use 0xFFFFFFFF) means no culling.
enum C3DCullMode : uint32_t
{
    CULL_NONE = 0,
    CULL_CCW = 1, // front faces clockwise on the screen; counter-clockwise ones are culled
    CULL_CW = 2   // front faces counter-clockwise; clockwise ones are culled
};

struct C3DBatch
{
    uint32_t m_nId; // the record drawn in this subset's place
    uint32_t m_nFirstVertex;
    uint32_t m_nVertexCount;
    uint32_t m_nFirstIndex;
    uint32_t m_nIndexCount;
    uint32_t m_nPrimitiveCount;
    uint32_t m_nPrimitiveType;
    uint32_t m_nCullMode;
};

static_assert(sizeof(C3DBatch) == 32, "C3DBatch is eight u32");

// Primitives drawn by n indices of a type (0 for an unknown type).
uint32_t PrimitiveCountForIndices(uint32_t primitiveType, uint32_t indexCount);

// The cull mode both renderers apply: 3 is taken as 1, any value other than 1, 2 and 3 draws both faces.
inline uint32_t EffectiveCullMode(uint32_t cullMode)
{
    if (cullMode == 3)
        return CULL_CCW;
    return cullMode == CULL_CCW || cullMode == CULL_CW ? cullMode : static_cast<uint32_t>(CULL_NONE);
}
