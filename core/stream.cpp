#include "core/stream.h"

#include <cstring>

bool CStream::Read(void* buffer, uint32_t itemSize, uint32_t count)
{
    if ((m_nFlags & STREAM_SWAP) != 0)
        SwapBytes(buffer, itemSize, count);
    return true;
}

bool CStream::Write(const void*, uint32_t, uint32_t)
{
    return false;
}

bool CStream::Seek(int32_t, int32_t)
{
    return false;
}

int32_t CStream::Tell()
{
    return 0;
}

bool CStream::SwapBytes(void* buffer, uint32_t itemSize, uint32_t count)
{
    if ((m_nFlags & STREAM_SWAP) == 0)
        return false;
    auto* bytes = static_cast<uint8_t*>(buffer);
    if (itemSize == 2)
    {
        for (uint32_t i = 0; i < count; ++i, bytes += 2)
        {
            uint16_t v;
            std::memcpy(&v, bytes, 2);
            v = SwapBytes16(v);
            std::memcpy(bytes, &v, 2);
        }
        return true;
    }
    if (itemSize == 4)
    {
        for (uint32_t i = 0; i < count; ++i, bytes += 4)
        {
            uint32_t v;
            std::memcpy(&v, bytes, 4);
            v = SwapBytes32(v);
            std::memcpy(bytes, &v, 4);
        }
        return true;
    }
    return false;
}
