#pragma once
// The input of the mini-games' record targets: the first byte chooses the reader (odd: a whole level
// record, even: one param tail), the rest is its stream.
#include "core/stream_memory.h"

#include <cstddef>
#include <cstdint>

template <typename Tail, typename Level>
void ReadByFirstByte(const uint8_t* data, size_t size, Tail tail, Level level)
{
    if (size < 2)
        return;
    CStreamMemory stream(STREAM_READ, data + 1, static_cast<uint32_t>(size - 1));
    if (Failed(stream.Open()))
        return;
    if ((data[0] & 1) != 0)
        level(&stream);
    else
        tail(&stream);
    stream.Close();
}
