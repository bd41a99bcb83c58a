#pragma once
// The bytes of one image for the decoders: a C stream read from its current position up to a byte
// limit, or a memory block. No read goes past the end of either.
#include <cstdint>
#include <cstdio>

class CImageInput
{
public:
    static CImageInput FromFile(FILE* file, uint32_t limit);
    static CImageInput FromMemory(const void* address, uint32_t size);

    bool IsMemory() const { return m_pFile == nullptr; }
    FILE* GetFile() const { return m_pFile; }
    const uint8_t* GetAddress() const { return m_pAddress; }
    // The limit or the block's size.
    uint32_t GetSize() const { return m_nSize; }
    uint32_t GetRemaining() const { return m_nSize - m_nPosition; }

    // Up to count bytes; answers how many were read (fewer at the end, or when the file is shorter
    // than its limit).
    uint32_t Read(void* out, uint32_t count);
    bool ReadExactly(void* out, uint32_t count) { return Read(out, count) == count; }

private:
    CImageInput(FILE* file, const uint8_t* address, uint32_t size);

    FILE* m_pFile;
    const uint8_t* m_pAddress;
    uint32_t m_nSize;
    uint32_t m_nPosition;
};
