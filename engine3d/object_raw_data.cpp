/*
 * Builds, grows, frees and checks the raw mesh record, whose arrays are separate malloc blocks.
 * AllocateRawData starts from a zeroed record and uses the same growth functions as later callers,
 * which read the old counts from the record and leave them unchanged. The caller must therefore
 * raise a count only after its growth succeeded. CheckRawRanges then tests batches and indices
 * against those counts.
 */
#include "engine3d/object_raw_data.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Resizes a malloc'd array from oldCount to newCount items of size bytes; new items are zero. An empty
// array is null.
bool ResizeArray(void** array, size_t size, size_t oldCount, size_t newCount)
{
    // Handled apart because realloc with size 0 does not behave the same everywhere.
    if (newCount == 0)
    {
        std::free(*array);
        *array = nullptr;
        return true;
    }
    // On failure realloc leaves the old block alive, so the caller's pointer is not overwritten
    // and still owns it.
    void* grown = std::realloc(*array, size * newCount);
    if (grown == nullptr)
        return false;
    if (newCount > oldCount)
        std::memset(static_cast<uint8_t*>(grown) + size * oldCount, 0, size * (newCount - oldCount));
    *array = grown;
    return true;
}

// Goes through a void pointer of its own, since a T** cannot be passed as void**. After a failure
// the value written back is the old pointer.
template <typename T> bool Resize(T** array, size_t items, size_t oldCount, size_t newCount)
{
    void* raw = *array;
    const bool done = ResizeArray(&raw, sizeof(T) * items, oldCount, newCount);
    *array = static_cast<T*>(raw);
    return done;
}

// The indices a primitive count needs, or 0 for a type without a rule.
uint64_t IndicesNeeded(uint32_t primitiveType, uint32_t primitiveCount)
{
    // Widened so that 3 * p cannot wrap: 1431655766 triangles would need just 2 indices in 32
    // bits.
    const uint64_t p = primitiveCount;
    // Without this an empty strip would still ask for 2 indices.
    if (p == 0)
        return 0;
    switch (primitiveType)
    {
    case PRIMITIVE_TRIANGLE_STRIP:
    case PRIMITIVE_TRIANGLE_FAN:
        return p + 2;
    case PRIMITIVE_TRIANGLE_LIST:
        return 3 * p;
    case PRIMITIVE_LINE_LIST:
        return 2 * p;
    case PRIMITIVE_LINE_STRIP:
        return p + 1;
    case PRIMITIVE_POINT_LIST:
        return p;
    default:
        // An unknown type therefore passes the index count test in CheckRawRanges.
        return 0;
    }
}
} // namespace

C3DObjectRawData* AllocateRawData(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount)
{
    auto* record = static_cast<C3DObjectRawData*>(std::calloc(1, sizeof(C3DObjectRawData)));
    if (record == nullptr)
        return nullptr;
    // Elements 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix.
    for (int i = 0; i < 16; i += 5)
        record->m_mTransform[i] = 1.0f;
    // The counts in the record are still 0 here, so both growth functions start from empty arrays.
    // Storing the counts earlier would make them skip the zeroing and default materials.
    if (!Resize(&record->m_pIndices, 1, 0, indexCount) || !GrowRawVertices(record, vertexCount) ||
        !GrowRawSubsets(record, subsetCount))
    {
        // Arrays not reached yet are null from calloc, which free accepts.
        FreeRawData(record);
        return nullptr;
    }
    record->m_nSubsetCount = subsetCount;
    record->m_nVertexCount = vertexCount;
    record->m_nIndexCount = indexCount;
    return record;
}

void FreeRawData(C3DObjectRawData* record)
{
    if (record == nullptr)
        return;
    std::free(record->m_pIndices);
    std::free(record->m_pPositions);
    std::free(record->m_pColors);
    std::free(record->m_pSecondColors);
    std::free(record->m_pUVs);
    std::free(record->m_pNormals);
    std::free(record->m_pBatches);
    std::free(record->m_pMaterials);
    std::free(record->m_pSubsetNames);
    std::free(record->m_pTextureNames);
    std::free(record->m_pTextureFlags);
    std::free(record->m_pTextureFormats);
    std::free(record);
}

bool GrowRawSubsets(C3DObjectRawData* record, uint32_t count)
{
    if (count == 0)
        return true;
    const size_t from = record->m_nSubsetCount;
    const size_t to = from + count;
    if (!Resize(&record->m_pBatches, 1, from, to) ||
        !Resize(&record->m_pSubsetNames, RAW_NAME_SLOT, from, to) ||
        !Resize(&record->m_pTextureNames, RAW_NAME_SLOT, from, to) ||
        !Resize(&record->m_pTextureFlags, 1, from, to) || !Resize(&record->m_pTextureFormats, 1, from, to) ||
        !Resize(&record->m_pMaterials, 1, from, to))
        return false;
    // Runs after all arrays have grown, as zero bytes alone are not the default material.
    for (size_t k = from; k < to; ++k)
        SetDefaultMaterial(&record->m_pMaterials[k]);
    return true;
}

bool GrowRawVertices(C3DObjectRawData* record, uint32_t count)
{
    if (count == 0)
        return true;
    const size_t from = record->m_nVertexCount;
    const size_t to = from + count;
    return Resize(&record->m_pPositions, 3, from, to) && Resize(&record->m_pColors, 1, from, to) &&
           Resize(&record->m_pSecondColors, 1, from, to) && Resize(&record->m_pUVs, 2, from, to) &&
           Resize(&record->m_pNormals, 3, from, to);
}

// The length is tested before the byte is read, so the text needs no terminating zero. Null text
// gives an empty name.
void CopyRawName(char* slot, const char* text, size_t length)
{
    size_t n = 0;
    if (text != nullptr)
        while (n < length && n < RAW_NAME_MAX && text[n] != 0)
            ++n;
    if (n != 0)
        std::memcpy(slot, text, n);
    slot[n] = 0;
}

uint32_t RawNameLength(const char* slot)
{
    uint32_t n = 0;
    while (n < RAW_NAME_MAX && slot[n] != 0)
        ++n;
    return n;
}

// Relies on the arrays really having the sizes that the counts state.
bool CheckRawRanges(const C3DObjectRawData& record)
{
    for (uint32_t k = 0; k < record.m_nSubsetCount; ++k)
    {
        const C3DBatch& batch = record.m_pBatches[k];
        // Summed in 64 bits, so a large first vertex plus a count cannot wrap round to a small
        // end.
        const uint64_t vertexEnd = static_cast<uint64_t>(batch.m_nFirstVertex) + batch.m_nVertexCount;
        const uint64_t indexEnd = static_cast<uint64_t>(batch.m_nFirstIndex) + batch.m_nIndexCount;
        if (vertexEnd > record.m_nVertexCount || indexEnd > record.m_nIndexCount)
            return false;
        if (IndicesNeeded(batch.m_nPrimitiveType, batch.m_nPrimitiveCount) > batch.m_nIndexCount)
            return false;
        // Indices count from the batch's first vertex and are held against the whole record, not
        // the batch's own vertex range. With 4 vertices and a first vertex of 2, index 1 names
        // vertex 3 and passes, while index 2 gives 4 and fails. The range test above keeps these
        // reads inside the index array.
        for (uint64_t i = batch.m_nFirstIndex; i < indexEnd; ++i)
            if (batch.m_nFirstVertex + static_cast<uint64_t>(record.m_pIndices[i]) >= record.m_nVertexCount)
                return false;
    }
    return true;
}
