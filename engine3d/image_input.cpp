/*
 * Gives the decoders one bounded reader over a C stream or a memory block, with m_nPosition never
 * passing m_nSize.
 */
#include "engine3d/image_input.h"

#include <cstring>

CImageInput::CImageInput(FILE* file, const uint8_t* address, uint32_t size)
    : m_pFile(file), m_pAddress(address), m_nSize(size), m_nPosition(0)
{
}

CImageInput CImageInput::FromFile(FILE* file, uint32_t limit)
{
    // A null file gets size 0, so Read returns before it would use the null address.
    return CImageInput(file, nullptr, file != nullptr ? limit : 0);
}

CImageInput CImageInput::FromMemory(const void* address, uint32_t size)
{
    return CImageInput(nullptr, static_cast<const uint8_t*>(address), address != nullptr ? size : 0);
}

uint32_t CImageInput::Read(void* out, uint32_t count)
{
    // With size 10 and position 8, a request for 4 bytes becomes 2.
    const uint32_t wanted = count < GetRemaining() ? count : GetRemaining();
    if (wanted == 0)
        return 0;
    uint32_t got = wanted;
    if (m_pFile != nullptr)
        got = static_cast<uint32_t>(std::fread(out, 1, wanted, m_pFile));
    else
        std::memcpy(out, m_pAddress + m_nPosition, wanted);
    m_nPosition += got;
    return got;
}
