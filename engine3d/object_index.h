#pragma once
// Renderer-independent base of the index buffers; also carries the object's batch records.
// Renderers derive a 16-bit and a 32-bit class and add the index storage.
#include "core/base_object.h"
#include "core/result.h"
#include "engine3d/batch.h"

#include <cstdint>

struct CWorldPrivate;

enum C3DIndexKind : uint32_t
{
    INDEX_KIND_16 = 1,
    INDEX_KIND_32 = 2
};

class C3DObjectIndex : public CBaseObject
{
public:
    explicit C3DObjectIndex(CWorldPrivate* privateBlock);
    ~C3DObjectIndex() override;

    virtual ResultCode Load();
    // Frees the batch records.
    virtual ResultCode Release();
    // Index array and index size in bytes; the base has none.
    virtual void* GetIndices(uint8_t* indexSize);
    virtual ResultCode DrawBatch(const C3DBatch* batch);
    // Stores both counts and allocates zero-filled batch records.
    virtual ResultCode Create(uint32_t batchCount, uint32_t indexCount);
    virtual ResultCode Lock();
    virtual void SetIndex(uint32_t position, uint32_t value);
    virtual uint32_t GetIndex(uint32_t position);
    virtual ResultCode Unlock(uint8_t value);
    // Null for a batch number not below the batch count.
    virtual C3DBatch* GetBatchAddress(uint32_t batch);
    // Copies the record's fields into the outputs that are not null; nothing for a bad batch number.
    virtual ResultCode GetBatch(uint32_t batch, uint32_t* firstVertex, uint32_t* vertexCount,
                                uint32_t* firstIndex, uint32_t* indexCount, uint32_t* primitiveCount,
                                uint32_t* primitiveType, uint32_t* cullMode, uint32_t* id);
    virtual ResultCode OnDeviceReset();
    virtual ResultCode OnDeviceLost();

    // SetIndex (i, i) for every position; answers the index count.
    uint32_t SetSequentialIndices();
    // SetIndex (first + k, k) for k below count; answers first + count.
    uint32_t SetIndexRange(uint32_t first, uint32_t count);
    // Writes one record; id -1 stores the batch number itself. RESULT_FAIL for a bad batch number.
    ResultCode SetBatch(uint32_t batch, uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndex,
                        uint32_t indexCount, uint32_t primitiveCount, uint32_t primitiveType,
                        uint32_t cullMode, int32_t id);

    uint32_t GetBatchCount() const { return m_nBatchCount; }
    uint32_t GetIndexCount() const { return m_nIndexCount; }

    CWorldPrivate* m_pPrivate;
    uint32_t m_nKind;
    C3DBatch* m_pBatches;
    uint32_t m_nBatchCount;
    uint32_t m_nIndexCount;
};

// The batch drawn in a subset's place (the one its own record names by id), with that id through `id`
// when given; null without an index buffer or when either record is missing.
const C3DBatch* SubsetBatch(C3DObjectIndex* index, uint32_t subset, uint32_t* id = nullptr);
