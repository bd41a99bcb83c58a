#pragma once
// The raw mesh record that every model reader fills and C3DObject::LoadFromRaw turns into an object:
// counts, a transform, u32 indices, the vertex arrays and the per-subset arrays. Arrays of a count of 0
// are absent (null). Allocated with malloc so that the builders can grow it.
#include "engine3d/batch.h"
#include "engine3d/object.h"

#include <cstddef>
#include <cstdint>

// A name slot: 259 bytes of 8-bit text and the terminating zero.
constexpr uint32_t RAW_NAME_SLOT = 260;
constexpr uint32_t RAW_NAME_MAX = RAW_NAME_SLOT - 1;

// Index width of a record whose indices come from (and are written as) 16-bit values; any other value
// means 32-bit.
constexpr uint32_t RAW_INDEX_WIDTH_16 = 1;

struct C3DObjectRawData
{
    uint32_t m_nIndexCount;
    uint32_t m_nVertexCount;
    uint32_t m_nSubsetCount;
    float m_mTransform[16];
    uint32_t m_nIndexWidth;
    uint32_t* m_pIndices; // per subset, counted from 0 at the subset's first vertex
    float* m_pPositions;  // x, y, z per vertex
    uint32_t* m_pColors;  // ARGB
    uint32_t* m_pSecondColors;
    float* m_pUVs;     // u, v per vertex
    float* m_pNormals; // x, y, z per vertex
    C3DBatch* m_pBatches;
    C3DMaterial* m_pMaterials;
    char* m_pSubsetNames;  // RAW_NAME_SLOT bytes per subset
    char* m_pTextureNames; // RAW_NAME_SLOT bytes per subset; empty: no texture
    uint32_t* m_pTextureFlags;
    uint32_t* m_pTextureFormats;

    char* SubsetName(uint32_t subset) { return m_pSubsetNames + static_cast<size_t>(subset) * RAW_NAME_SLOT; }
    const char* SubsetName(uint32_t subset) const
    {
        return m_pSubsetNames + static_cast<size_t>(subset) * RAW_NAME_SLOT;
    }
    char* TextureName(uint32_t subset)
    {
        return m_pTextureNames + static_cast<size_t>(subset) * RAW_NAME_SLOT;
    }
    const char* TextureName(uint32_t subset) const
    {
        return m_pTextureNames + static_cast<size_t>(subset) * RAW_NAME_SLOT;
    }
};

// A zero-filled record with the counts, an identity transform, index width 0 and default materials;
// null when memory runs out (nothing is left allocated).
C3DObjectRawData* AllocateRawData(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount);
// Frees every array and the record (null does nothing).
void FreeRawData(C3DObjectRawData* record);

// Grow the arrays by zeroed entries (materials: default ones). The counts are the caller's to change: a
// failed growth leaves the arrays grown so far in place and answers false.
bool GrowRawSubsets(C3DObjectRawData* record, uint32_t count);
bool GrowRawVertices(C3DObjectRawData* record, uint32_t count);

// Copies at most RAW_NAME_MAX bytes of the text (up to length bytes or its first zero) and terminates.
void CopyRawName(char* slot, const char* text, size_t length);
// The name's length up to its first zero, at most RAW_NAME_MAX.
uint32_t RawNameLength(const char* slot);

// True when every batch range lies inside the index and vertex arrays, its primitive count needs no more
// indices than it has, and every index of a batch names a vertex of the record.
bool CheckRawRanges(const C3DObjectRawData& record);
