#pragma once
// A write stream for the game tests that keeps what is written and refuses writes past a limit.
#include "core/stream.h"

#include <cstddef>
#include <string>

class StringStream : public CStream
{
public:
    explicit StringStream(size_t limit = ~size_t{0}) : CStream(STREAM_WRITE), m_nLimit(limit) {}
    ResultCode Open() override { return RESULT_OK; }
    ResultCode Close() override { return RESULT_OK; }
    bool Write(const void* buffer, uint32_t itemSize, uint32_t count) override;

    std::string m_szBytes;
    size_t m_nLimit;
};
