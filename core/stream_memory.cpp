/*
 * Serves reads from a caller's memory block by moving a pointer forward and lowering a remaining
 * count; the block is never copied whole or freed here, so it must outlive the reads.
 */
#include "core/stream_memory.h"

#include <cstring>

CStreamMemory::CStreamMemory(uint8_t flags, const void* address, uint32_t size)
    : CStream(flags), m_pAddress(static_cast<const uint8_t*>(address)), m_nRemaining(size)
{
}

ResultCode CStreamMemory::Open()
{
    if ((m_nFlags & STREAM_WRITE) != 0 || m_pAddress == nullptr || m_nRemaining == 0)
        return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CStreamMemory::Close()
{
    m_pAddress = nullptr;
    m_nRemaining = 0;
    return RESULT_OK;
}

bool CStreamMemory::Read(void* buffer, uint32_t itemSize, uint32_t count)
{
    const uint64_t bytes = static_cast<uint64_t>(itemSize) * count;
    // The 64-bit product matters: 65536 items of 65536 bytes would wrap to 0 in 32 bits and pass
    // this test.
    if (bytes > m_nRemaining)
        return false;
    if (bytes != 0)
    {
        std::memcpy(buffer, m_pAddress, static_cast<size_t>(bytes));
        m_pAddress += bytes;
        m_nRemaining -= static_cast<uint32_t>(bytes);
    }
    return CStream::Read(buffer, itemSize, count);
}
