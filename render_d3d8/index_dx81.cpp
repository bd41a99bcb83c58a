/*
 * Keeps a list of 16-bit or 32-bit indices in a Direct3D index buffer and binds it for drawing.
 * Load sets the usage that Create passes on when it makes the buffer. Indices can be read and
 * written only between Lock and Unlock, through the pointer in m_pLocked, and DrawBatch then binds
 * the buffer with the batch's base vertex.
 */
#include "render_d3d8/index_dx81.h"

#include "render_d3d8/device_result.h"
#include "render_d3d8/engine_dx81_data.h"

#include <cstring>

C3DObjectIndexDX81::C3DObjectIndexDX81(CWorldPrivate* privateBlock, uint8_t indexSize)
    : C3DObjectIndex(privateBlock), m_pBuffer(nullptr), m_nUsage(0), m_pLocked(nullptr),
      m_nIndexSize(indexSize)
{
}

C3DObjectIndexDX81::~C3DObjectIndexDX81()
{
    ReleaseBuffer();
}

void C3DObjectIndexDX81::ReleaseBuffer()
{
    // Unlocks first if a lock is still open, then drops the reference. Both pointers end up null,
    // so the destructor, Release and Create can call this in any state.
    if (m_pBuffer != nullptr)
    {
        if (m_pLocked != nullptr)
            m_pBuffer->Unlock();
        m_pBuffer->Release();
    }
    m_pBuffer = nullptr;
    m_pLocked = nullptr;
}

ResultCode C3DObjectIndexDX81::Load()
{
    if (Failed(C3DObjectIndex::Load()))
        return RESULT_FAIL;
    m_nUsage = D3DUSAGE_DYNAMIC;
    return RESULT_OK;
}

ResultCode C3DObjectIndexDX81::Release()
{
    // The buffer is dropped even when the base release fails; the failure is only reported
    // afterwards.
    const ResultCode base = C3DObjectIndex::Release();
    ReleaseBuffer();
    return Failed(base) ? RESULT_FAIL : RESULT_OK;
}

void* C3DObjectIndexDX81::GetIndices(uint8_t* indexSize)
{
    if (indexSize != nullptr)
        *indexSize = m_nIndexSize;
    return m_pLocked;
}

ResultCode C3DObjectIndexDX81::DrawBatch(const C3DBatch* batch)
{
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    if (device == nullptr || batch == nullptr)
        return RESULT_FAIL;
    // Direct3D adds the first vertex to each index: with m_nFirstVertex 100, an index of 5 reads
    // vertex 105.
    return DeviceResult(device->SetIndices(m_pBuffer, batch->m_nFirstVertex));
}

ResultCode C3DObjectIndexDX81::Create(uint32_t batchCount, uint32_t indexCount)
{
    ReleaseBuffer();
    if (Failed(C3DObjectIndex::Create(batchCount, indexCount)))
        return RESULT_FAIL;
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    if (device == nullptr)
        return RESULT_FAIL;
    const D3DFORMAT format = m_nIndexSize == 2 ? D3DFMT_INDEX16 : D3DFMT_INDEX32;
    // The product is taken in 64 bits, since 0x40000000 indices of 4 bytes make 0x100000000, which
    // would wrap to 0 in 32 bits. Zero and oversized lengths are refused.
    const uint64_t length = static_cast<uint64_t>(indexCount) * m_nIndexSize;
    if (length == 0 || length > 0xFFFFFFFFu)
        return RESULT_FAIL;
    return FAILED(device->CreateIndexBuffer(static_cast<UINT>(length), m_nUsage, format, D3DPOOL_SYSTEMMEM,
                                            &m_pBuffer))
               ? RESULT_FAIL
               : RESULT_OK;
}

ResultCode C3DObjectIndexDX81::Lock()
{
    // With no buffer there is nothing to lock, yet the answer is RESULT_OK, so success does not
    // prove that m_pLocked is set. A second Lock keeps the first pointer.
    if (m_pBuffer == nullptr)
        return RESULT_OK;
    if (m_pLocked != nullptr)
        return RESULT_OK;
    return DeviceResult(m_pBuffer->Lock(0, 0, &m_pLocked, 0));
}

BYTE* C3DObjectIndexDX81::Slot(uint32_t position) const
{
    // Positions count indices, not bytes: position 3 of a 16-bit buffer lies at byte 6.
    return m_pLocked != nullptr && position < m_nIndexCount
               ? m_pLocked + static_cast<size_t>(position) * m_nIndexSize
               : nullptr;
}

void C3DObjectIndexDX81::SetIndex(uint32_t position, uint32_t value)
{
    BYTE* slot = Slot(position);
    if (slot == nullptr)
        return;
    if (m_nIndexSize == 2)
    {
        // Only the low 16 bits are kept, so 65537 would be stored as 1.
        const uint16_t narrow = static_cast<uint16_t>(value);
        std::memcpy(slot, &narrow, sizeof(narrow));
    }
    else
        std::memcpy(slot, &value, sizeof(value));
}

uint32_t C3DObjectIndexDX81::GetIndex(uint32_t position)
{
    const BYTE* slot = Slot(position);
    // 0 is also a valid index, so a caller cannot tell an unreadable position from a stored 0.
    if (slot == nullptr)
        return 0;
    if (m_nIndexSize == 2)
    {
        uint16_t narrow;
        std::memcpy(&narrow, slot, sizeof(narrow));
        return narrow;
    }
    uint32_t value;
    std::memcpy(&value, slot, sizeof(value));
    return value;
}

ResultCode C3DObjectIndexDX81::Unlock(uint8_t)
{
    if (m_pBuffer != nullptr && m_pLocked != nullptr)
        m_pBuffer->Unlock();
    // Cleared so that Slot and GetIndices stop handing out memory that is no longer locked.
    m_pLocked = nullptr;
    return RESULT_OK;
}
