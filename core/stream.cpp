/*
 * Gives streams their default behaviour: with no storage here, Write and Seek fail and Tell gives
 * 0, while Read only swaps what a derived read has already put in the buffer.
 */
#include "core/stream.h"

#include <cstring>

namespace
{
// Swaps count items of type T in place; true.
template <typename T> bool SwapEach(uint8_t* bytes, uint32_t count, T (*swap)(T))
{
    for (uint32_t i = 0; i < count; ++i, bytes += sizeof(T))
    {
        T v;
        // Copying through v allows items at addresses not aligned for T.
        std::memcpy(&v, bytes, sizeof(T));
        v = swap(v);
        std::memcpy(bytes, &v, sizeof(T));
    }
    return true;
}
} // namespace

// The result of SwapBytes is ignored, so items of other sizes, which it refuses, still count as
// read.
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
        return SwapEach<uint16_t>(bytes, count, SwapBytes16);
    if (itemSize == 4)
        return SwapEach<uint32_t>(bytes, count, SwapBytes32);
    return false;
}
