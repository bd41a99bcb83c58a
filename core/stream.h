#pragma once
// Item-based reads and writes over files, memory blocks and archive entries,
// with optional byte swapping of 16- and 32-bit items.
#include "core/result.h"

#include <cstdint>

constexpr uint8_t STREAM_READ = 0x01;
constexpr uint8_t STREAM_WRITE = 0x02;
// Swap the byte order of 16- and 32-bit items after reading (and in the written copy).
constexpr uint8_t STREAM_SWAP = 0x10;
// Write 16- and 32-bit items through a copy that is byte-swapped when STREAM_SWAP is set.
constexpr uint8_t STREAM_SWAP_COPY = 0x20;

// Stream origins of Seek.
constexpr int32_t STREAM_SEEK_SET = 0;
constexpr int32_t STREAM_SEEK_CUR = 1;
constexpr int32_t STREAM_SEEK_END = 2;

inline uint16_t SwapBytes16(uint16_t value)
{
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

inline uint32_t SwapBytes32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

// The owner calls Close before deleting a stream; no destructor closes anything.
class CStream
{
public:
    explicit CStream(uint8_t flags) : m_nFlags(flags) {}
    virtual ~CStream() = default;

    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    virtual ResultCode Open() = 0;
    virtual ResultCode Close() = 0;
    // True when count items of itemSize bytes were read. Derived reads end with this one,
    // which swaps what was just read when STREAM_SWAP is set.
    virtual bool Read(void* buffer, uint32_t itemSize, uint32_t count);
    virtual bool Write(const void* buffer, uint32_t itemSize, uint32_t count);
    // origin: STREAM_SEEK_SET, STREAM_SEEK_CUR or STREAM_SEEK_END.
    virtual bool Seek(int32_t offset, int32_t origin);
    virtual int32_t Tell();
    // With STREAM_SWAP, swaps count items of size 2 or 4 in place (true); false for
    // other sizes or without the flag.
    virtual bool SwapBytes(void* buffer, uint32_t itemSize, uint32_t count);

    uint8_t GetFlags() const { return m_nFlags; }

protected:
    uint8_t m_nFlags;
};

// True when count bytes were read; reading none always succeeds.
inline bool ReadStreamBytes(CStream* stream, uint8_t* out, uint32_t count)
{
    return count == 0 || stream->Read(out, 1, count);
}
