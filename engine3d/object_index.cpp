/*
 * Keeps the batch records of a mesh and gives the index calls neutral defaults that a derived
 * class overrides with real storage. Create must come first: it sizes the record array, and
 * GetBatchAddress is the bounds check that GetBatch, SetBatch and SubsetBatch go through to reach
 * it. The sequential and range fillers write through the virtual SetIndex, so they fill whatever
 * storage the derived class has. The array belongs to the object and is freed by Release, the
 * destructor or another Create.
 */
#include "engine3d/object_index.h"

#include <new>

C3DObjectIndex::C3DObjectIndex(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_nKind(0), m_pBatches(nullptr), m_nBatchCount(0), m_nIndexCount(0)
{
}

C3DObjectIndex::~C3DObjectIndex()
{
    delete[] m_pBatches;
}

ResultCode C3DObjectIndex::Load()
{
    return RESULT_OK;
}

ResultCode C3DObjectIndex::Release()
{
    delete[] m_pBatches;
    m_pBatches = nullptr;
    m_nBatchCount = 0;
    return RESULT_OK;
}

void* C3DObjectIndex::GetIndices(uint8_t* indexSize)
{
    if (indexSize != nullptr)
        *indexSize = 0;
    return nullptr;
}

ResultCode C3DObjectIndex::DrawBatch(const C3DBatch*)
{
    return RESULT_OK;
}

ResultCode C3DObjectIndex::Create(uint32_t batchCount, uint32_t indexCount)
{
    delete[] m_pBatches;
    m_nBatchCount = batchCount;
    m_nIndexCount = indexCount;
    // The trailing parentheses zero the records. A batch count of 0 still gives a non-null
    // pointer, so an empty mesh succeeds.
    m_pBatches = new (std::nothrow) C3DBatch[batchCount]();
    if (m_pBatches == nullptr)
    {
        // With the count at 0, GetBatchAddress refuses any number instead of indexing the null
        // array.
        m_nBatchCount = 0;
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode C3DObjectIndex::Lock()
{
    return RESULT_OK;
}

void C3DObjectIndex::SetIndex(uint32_t, uint32_t) {}

uint32_t C3DObjectIndex::GetIndex(uint32_t)
{
    return 0xFFFFFFFFu;
}

ResultCode C3DObjectIndex::Unlock(uint8_t)
{
    return RESULT_OK;
}

C3DBatch* C3DObjectIndex::GetBatchAddress(uint32_t batch)
{
    // The pointer goes into the array itself, so it dangles after the next Create or Release.
    return batch < m_nBatchCount ? &m_pBatches[batch] : nullptr;
}

ResultCode C3DObjectIndex::GetBatch(uint32_t batch, uint32_t* firstVertex, uint32_t* vertexCount,
                                    uint32_t* firstIndex, uint32_t* indexCount, uint32_t* primitiveCount,
                                    uint32_t* primitiveType, uint32_t* cullMode, uint32_t* id)
{
    const C3DBatch* record = GetBatchAddress(batch);
    if (record == nullptr)
        return RESULT_FAIL;
    const auto put = [](uint32_t* out, uint32_t value)
    {
        if (out != nullptr)
            *out = value;
    };
    put(firstVertex, record->m_nFirstVertex);
    put(vertexCount, record->m_nVertexCount);
    put(firstIndex, record->m_nFirstIndex);
    put(indexCount, record->m_nIndexCount);
    put(primitiveCount, record->m_nPrimitiveCount);
    put(primitiveType, record->m_nPrimitiveType);
    put(cullMode, record->m_nCullMode);
    put(id, record->m_nId);
    return RESULT_OK;
}

ResultCode C3DObjectIndex::OnDeviceReset()
{
    return RESULT_OK;
}

ResultCode C3DObjectIndex::OnDeviceLost()
{
    return RESULT_OK;
}

uint32_t C3DObjectIndex::SetSequentialIndices()
{
    for (uint32_t i = 0; i < m_nIndexCount; ++i)
        SetIndex(i, i);
    return m_nIndexCount;
}

uint32_t C3DObjectIndex::SetIndexRange(uint32_t first, uint32_t count)
{
    // With first 6 and count 3, positions 6, 7 and 8 receive 0, 1 and 2, and the answer 9 is the
    // next free position.
    for (uint32_t k = 0; k < count; ++k)
        SetIndex(first + k, k);
    return first + count;
}

ResultCode C3DObjectIndex::SetBatch(uint32_t batch, uint32_t firstVertex, uint32_t vertexCount,
                                    uint32_t firstIndex, uint32_t indexCount, uint32_t primitiveCount,
                                    uint32_t primitiveType, uint32_t cullMode, int32_t id)
{
    C3DBatch* record = GetBatchAddress(batch);
    if (record == nullptr)
        return RESULT_FAIL;
    // For batch 5, id -1 stores 5, while id 2 stores 2 and makes SubsetBatch answer batch 2 for
    // it.
    record->m_nId = id == -1 ? batch : static_cast<uint32_t>(id);
    record->m_nFirstVertex = firstVertex;
    record->m_nVertexCount = vertexCount;
    record->m_nFirstIndex = firstIndex;
    record->m_nIndexCount = indexCount;
    record->m_nPrimitiveCount = primitiveCount;
    record->m_nPrimitiveType = primitiveType;
    record->m_nCullMode = cullMode;
    return RESULT_OK;
}

const C3DBatch* SubsetBatch(C3DObjectIndex* index, uint32_t subset, uint32_t* id)
{
    if (index == nullptr)
        return nullptr;
    const C3DBatch* own = index->GetBatchAddress(subset);
    if (own == nullptr)
        return nullptr;
    if (id != nullptr)
        *id = own->m_nId;
    // One step only: the id in the record reached here is not followed further. The id output is
    // already written even when this lookup gives null.
    return index->GetBatchAddress(own->m_nId);
}
