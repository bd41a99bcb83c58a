// The object's index and batch operations, forwarded to the index buffer in use.
#include "engine3d/object.h"
#include "engine3d/object_index.h"

// Without an index buffer the caller gets null and a size of 0, the same answer GetVertices gives
// in object_defaults.cpp, so a null result must be tested before the size is used as a divisor or
// step.
void* C3DObject::GetIndices(uint8_t* indexSize)
{
    if (m_pIndex == nullptr)
    {
        if (indexSize != nullptr)
            *indexSize = 0;
        return nullptr;
    }
    return m_pIndex->GetIndices(indexSize);
}

ResultCode C3DObject::Lock()
{
    // Having no index buffer counts as success, so callers can lock any object without first
    // asking whether it is indexed.
    return m_pIndex != nullptr ? m_pIndex->Lock() : RESULT_OK;
}

void C3DObject::SetIndex(uint32_t position, uint32_t value)
{
    if (m_pIndex != nullptr)
        m_pIndex->SetIndex(position, value);
}

uint32_t C3DObject::GetIndex(uint32_t position)
{
    // 0xFFFFFFFF marks "no index". BatchVertex in object_bounds.cpp adds the batch's first vertex
    // to it in 64 bits, so the sum cannot wrap round to a low number and fails the vertex count
    // check.
    return m_pIndex != nullptr ? m_pIndex->GetIndex(position) : 0xFFFFFFFFu;
}

uint32_t C3DObject::SetSequentialIndices()
{
    return m_pIndex != nullptr ? m_pIndex->SetSequentialIndices() : 0;
}

uint32_t C3DObject::SetIndexRange(uint32_t first, uint32_t count)
{
    // The fallback is the position just past the range: first 6 and count 3 give 9. A caller that
    // chains ranges by the returned value keeps advancing even when nothing is stored.
    return m_pIndex != nullptr ? m_pIndex->SetIndexRange(first, count) : first + count;
}

ResultCode C3DObject::SetBatch(uint32_t batch, uint32_t firstVertex, uint32_t vertexCount,
                               uint32_t firstIndex, uint32_t indexCount, uint32_t primitiveCount,
                               uint32_t primitiveType, uint32_t cullMode, int32_t id)
{
    // Unlike SetIndex, which drops the write silently, a batch that cannot be stored is reported
    // as a failure.
    if (m_pIndex == nullptr)
        return RESULT_FAIL;
    return m_pIndex->SetBatch(batch, firstVertex, vertexCount, firstIndex, indexCount, primitiveCount,
                              primitiveType, cullMode, id);
}

ResultCode C3DObject::GetBatchRecord(uint32_t batch, C3DBatch* record)
{
    if (record == nullptr)
        return RESULT_FAIL;
    // The buffer check is left to GetBatch. When it fails for want of a buffer the record is
    // untouched, so its old contents must not be read as a result.
    return GetBatch(batch, &record->m_nFirstVertex, &record->m_nVertexCount, &record->m_nFirstIndex,
                    &record->m_nIndexCount, &record->m_nPrimitiveCount, &record->m_nPrimitiveType,
                    &record->m_nCullMode, &record->m_nId);
}

ResultCode C3DObject::GetBatch(uint32_t batch, uint32_t* firstVertex, uint32_t* vertexCount,
                               uint32_t* firstIndex, uint32_t* indexCount, uint32_t* primitiveCount,
                               uint32_t* primitiveType, uint32_t* cullMode, uint32_t* id)
{
    if (m_pIndex == nullptr)
        return RESULT_FAIL;
    return m_pIndex->GetBatch(batch, firstVertex, vertexCount, firstIndex, indexCount, primitiveCount,
                              primitiveType, cullMode, id);
}

namespace
{
// A field of the batch record in the index buffer in use; a missing buffer or batch reads as 0 and
// takes no write.
void SetBatchField(C3DObjectIndex* index, uint32_t batch, uint32_t C3DBatch::*field, uint32_t value)
{
    // The member pointer selects the field, so one lookup and one null rule serve both the
    // primitive type and the cull mode. The record is changed in place.
    if (C3DBatch* record = index != nullptr ? index->GetBatchAddress(batch) : nullptr)
        record->*field = value;
}

uint32_t GetBatchField(C3DObjectIndex* index, uint32_t batch, uint32_t C3DBatch::*field)
{
    const C3DBatch* record = index != nullptr ? index->GetBatchAddress(batch) : nullptr;
    return record != nullptr ? record->*field : 0;
}
} // namespace

void C3DObject::SetPrimitiveTypeAll(uint32_t primitiveType)
{
    // Batches the index buffer lacks are skipped by SetBatchField. Only the type changes: a
    // batch's stored primitive count and index range keep their values, so a type that divides the
    // indices differently also needs a SetBatch call.
    for (uint32_t batch = 0; batch < m_nSubsetCount; ++batch)
        SetBatchPrimitiveType(batch, primitiveType);
}

void C3DObject::SetBatchPrimitiveType(uint32_t batch, uint32_t primitiveType)
{
    SetBatchField(m_pIndex, batch, &C3DBatch::m_nPrimitiveType, primitiveType);
}

uint32_t C3DObject::GetBatchPrimitiveType(uint32_t batch)
{
    return GetBatchField(m_pIndex, batch, &C3DBatch::m_nPrimitiveType);
}

void C3DObject::SetCullModeAll(uint32_t cullMode)
{
    for (uint32_t batch = 0; batch < m_nSubsetCount; ++batch)
        SetBatchCullMode(batch, cullMode);
}

void C3DObject::SetBatchCullMode(uint32_t batch, uint32_t cullMode)
{
    SetBatchField(m_pIndex, batch, &C3DBatch::m_nCullMode, cullMode);
}

uint32_t C3DObject::GetBatchCullMode(uint32_t batch)
{
    // A missing batch answers 0, which is also the value of CULL_NONE, so this result cannot be
    // used to test whether the batch exists.
    return GetBatchField(m_pIndex, batch, &C3DBatch::m_nCullMode);
}
