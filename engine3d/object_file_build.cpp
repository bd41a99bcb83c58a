// Building a record subset by subset and vertex by vertex, and the finishing pass over its batches.
#include "engine3d/object_file.h"

#include <cstdlib>

ResultCode C3DObjectFile::AddSubsets(uint32_t count, uint32_t primitiveType, uint32_t cullMode,
                                     const char* name)
{
    // Returns before the record is created, so a call with count 0 can succeed and still leave the
    // object without one.
    if (count == 0)
        return RESULT_OK;
    // The first subset creates an empty record, so builders need no Create call of their own.
    // Create has already noted the error if it fails.
    if (m_pRawData == nullptr && Failed(Create(0, 0, 0)))
        return RESULT_OUT_OF_MEMORY;
    C3DObjectRawData* record = m_pRawData;
    if (!GrowRawSubsets(record, count))
        return OutOfMemory();
    // The new subsets are numbered from the old count: with 2 present and count 3 they become 2, 3
    // and 4. Their vertex and index counts are not set here, yet AddVertex increments them, so it
    // depends on the grown slots starting at zero.
    const uint32_t first = record->m_nSubsetCount;
    for (uint32_t k = first; k < first + count; ++k)
    {
        record->m_pBatches[k].m_nPrimitiveType = primitiveType;
        record->m_pBatches[k].m_nCullMode = cullMode;
        if (name != nullptr && name[0] != 0)
            CopyRawName(record->SubsetName(k), name, RAW_NAME_MAX);
    }
    // Raised only once the slots are filled, so a failed growth leaves the count as it was.
    record->m_nSubsetCount += count;
    return RESULT_OK;
}

ResultCode C3DObjectFile::AddVertex(uint32_t subset, float x, float y, float z, uint32_t color, float u,
                                    float v, float nx, float ny, float nz, uint32_t secondColor)
{
    C3DObjectRawData* record = m_pRawData;
    if (record == nullptr || subset >= record->m_nSubsetCount)
        return RESULT_FAIL;
    // Growing may move the arrays, so it must come before any of the pointers below are read from
    // the record.
    if (!GrowRawVertices(record, 1))
        return OutOfMemory();
    // The new vertex goes at the end of the whole record, whatever its subset. For k = 2 the
    // position takes floats 6 to 8 and the texture coordinates 4 and 5.
    const size_t k = record->m_nVertexCount;
    record->m_pPositions[3 * k + 0] = x;
    record->m_pPositions[3 * k + 1] = y;
    record->m_pPositions[3 * k + 2] = z;
    record->m_pUVs[2 * k + 0] = u;
    record->m_pUVs[2 * k + 1] = v;
    record->m_pNormals[3 * k + 0] = nx;
    record->m_pNormals[3 * k + 1] = ny;
    record->m_pNormals[3 * k + 2] = nz;
    record->m_pSecondColors[k] = secondColor;
    record->m_pColors[k] = color;
    // Each vertex also counts as one index, whose value Finalise writes later. Finalise assumes
    // that subsets lie one after another, so finish one before starting the next: adding to 0, 1,
    // 0 stores vertices 0, 1, 2, but subset 0 would then be given vertices 0 and 1.
    ++record->m_pBatches[subset].m_nVertexCount;
    ++record->m_pBatches[subset].m_nIndexCount;
    ++record->m_nVertexCount;
    ++record->m_nIndexCount;
    return RESULT_OK;
}

ResultCode C3DObjectFile::CopySubset(C3DObjectFile* other, uint32_t subset)
{
    if (other == nullptr || other->m_pRawData == nullptr || subset >= other->m_pRawData->m_nSubsetCount)
        return RESULT_FAIL;
    // One vertex per index position: every position must name a vertex of the other record.
    const C3DBatch batch = other->m_pRawData->m_pBatches[subset];
    // The sum is taken in 64 bits, so a large first index plus count cannot wrap and slip past the
    // check. The batch above is a copy, because AddSubsets may move the batch array when a record
    // is copied from itself.
    const uint64_t end = static_cast<uint64_t>(batch.m_nFirstIndex) + batch.m_nIndexCount;
    // Index positions are used directly as vertex numbers and the stored indices are not read.
    // First index 6 with count 6 therefore needs at least 12 vertices.
    if (end > other->m_pRawData->m_nVertexCount)
        return RESULT_FAIL;

    // Taken before AddSubsets raises the count, since the old count is the number of the new
    // subset.
    const uint32_t added = m_pRawData != nullptr ? m_pRawData->m_nSubsetCount : 0;
    ResultCode result = AddSubsets(1, batch.m_nPrimitiveType, batch.m_nCullMode, nullptr);
    if (Failed(result))
        return result;
    for (uint64_t i = batch.m_nFirstIndex; i < end; ++i)
    {
        // Read through the record each time: when copying from itself, the arrays move as they grow.
        const C3DObjectRawData* from = other->m_pRawData;
        const float* p = &from->m_pPositions[3 * i];
        const float* uv = &from->m_pUVs[2 * i];
        const float* n = &from->m_pNormals[3 * i];
        // The values are passed by value, so they stay good while AddVertex grows the arrays they
        // came from.
        result = AddVertex(added, p[0], p[1], p[2], from->m_pColors[i], uv[0], uv[1], n[0], n[1], n[2],
                           from->m_pSecondColors[i]);
        // There is no rollback: the new subset remains with the vertices copied so far.
        if (Failed(result))
            return result;
    }
    // Fetched after the last growth, so the texture name and the arrays are the current ones even
    // when copying from itself.
    const C3DObjectRawData* from = other->m_pRawData;
    return SetSubsetTexture(added, from->TextureName(subset), from->m_pTextureFlags[subset],
                            from->m_pTextureFormats[subset]);
}

ResultCode C3DObjectFile::SetSubsetTexture(uint32_t subset, const char* name, uint32_t flags, uint32_t format)
{
    C3DObjectRawData* record = m_pRawData;
    if (record == nullptr || subset >= record->m_nSubsetCount)
        return RESULT_FAIL;
    // The source may be this very slot (a subset copied from its own record).
    char copy[RAW_NAME_SLOT];
    CopyRawName(copy, name, RAW_NAME_MAX);
    CopyRawName(record->TextureName(subset), copy, RAW_NAME_MAX);
    record->m_pTextureFlags[subset] = flags;
    record->m_pTextureFormats[subset] = format;
    return RESULT_OK;
}

ResultCode C3DObjectFile::Finalise()
{
    C3DObjectRawData* record = m_pRawData;
    if (record == nullptr)
        return RESULT_OK;
    // Running totals place each subset after the one before: subsets of 6 and 3 vertices start at
    // 0 and 6, for indices and vertices alike. Calling this again after more subsets are added
    // recomputes every range.
    uint32_t firstIndex = 0;
    uint32_t firstVertex = 0;
    for (uint32_t k = 0; k < record->m_nSubsetCount; ++k)
    {
        C3DBatch& batch = record->m_pBatches[k];
        // Types beyond PRIMITIVE_POINT_LIST keep the primitive count they already have.
        if (batch.m_nPrimitiveType <= PRIMITIVE_POINT_LIST)
            batch.m_nPrimitiveCount = PrimitiveCountForIndices(batch.m_nPrimitiveType, batch.m_nIndexCount);
        batch.m_nFirstIndex = firstIndex;
        batch.m_nFirstVertex = firstVertex;
        firstIndex += batch.m_nIndexCount;
        firstVertex += batch.m_nVertexCount;
    }
    // A zero-sized calloc may return null, which would be taken for running out of memory.
    if (record->m_nIndexCount == 0)
        return RESULT_OK;

    // The builders count indices without storing them: a fresh array takes the subsets' runs.
    auto* indices = static_cast<uint32_t*>(std::calloc(record->m_nIndexCount, sizeof(uint32_t)));
    // The old index array is still in place at this point, but the batch ranges have already been
    // changed.
    if (indices == nullptr)
        return OutOfMemory();
    for (uint32_t k = 0; k < record->m_nSubsetCount; ++k)
    {
        const C3DBatch& batch = record->m_pBatches[k];
        for (uint32_t i = 0; i < batch.m_nIndexCount; ++i)
        {
            const uint64_t position = static_cast<uint64_t>(batch.m_nFirstIndex) + i;
            // Keeps the writes inside the array when the batches together claim more indices than
            // the record counts.
            if (position >= record->m_nIndexCount)
                break;
            // Indices restart at 0 in each subset and are relative to its first vertex. With
            // subsets of 6 and 3, position 7 holds 1, which names vertex 6 + 1 = 7.
            indices[position] = i;
        }
    }
    // The old array is freed only once its replacement is complete. Positions that no batch covers
    // keep the zero from calloc.
    std::free(record->m_pIndices);
    record->m_pIndices = indices;
    return RESULT_OK;
}
