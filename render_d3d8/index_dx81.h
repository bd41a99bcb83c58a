#pragma once
// Direct3D index buffers in the system-memory pool (they survive a device reset); binding one batch
// sets the indices with the batch's first vertex as base.
#include "engine3d/object_index.h"
#include "platform/d3d8/d3d8.h"

#include <cstdint>

class C3DObjectIndexDX81 : public C3DObjectIndex
{
public:
    explicit C3DObjectIndexDX81(CWorldPrivate* privateBlock, uint8_t indexSize);
    ~C3DObjectIndexDX81() override;

    ResultCode Load() override;
    ResultCode Release() override;
    // The locked indices (null while unlocked) and their size.
    void* GetIndices(uint8_t* indexSize) override;
    ResultCode DrawBatch(const C3DBatch* batch) override;
    ResultCode Create(uint32_t batchCount, uint32_t indexCount) override;
    ResultCode Lock() override;
    void SetIndex(uint32_t position, uint32_t value) override;
    uint32_t GetIndex(uint32_t position) override;
    ResultCode Unlock(uint8_t value) override;

    IDirect3DIndexBuffer8* m_pBuffer;
    uint32_t m_nUsage;
    BYTE* m_pLocked;

private:
    void ReleaseBuffer();
    // The locked slot of a position, or null outside the buffer or while unlocked.
    BYTE* Slot(uint32_t position) const;

    const uint8_t m_nIndexSize;
};

class C3DObjectIndex16DX81 : public C3DObjectIndexDX81
{
public:
    explicit C3DObjectIndex16DX81(CWorldPrivate* privateBlock) : C3DObjectIndexDX81(privateBlock, 2) {}
};

class C3DObjectIndex32DX81 : public C3DObjectIndexDX81
{
public:
    explicit C3DObjectIndex32DX81(CWorldPrivate* privateBlock) : C3DObjectIndexDX81(privateBlock, 4) {}
};
