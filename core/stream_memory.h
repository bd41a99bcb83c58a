#pragma once
// A read-only stream over a block of memory.
#include "core/stream.h"

class CStreamMemory : public CStream
{
public:
    CStreamMemory(uint8_t flags, const void* address, uint32_t size);

    // Fails with the write flag, a null address or an empty block.
    ResultCode Open() override;
    ResultCode Close() override;
    // A read past the end transfers nothing.
    bool Read(void* buffer, uint32_t itemSize, uint32_t count) override;

private:
    const uint8_t* m_pAddress;
    uint32_t m_nRemaining;
};
