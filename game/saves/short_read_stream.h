#pragma once
// Reads through another stream and remembers a read that came up short: the file ended, or could not be
// read, before what its blocks said they held.
#include "core/stream.h"

class CShortReadStream : public CStream
{
public:
    explicit CShortReadStream(CStream* stream) : CStream(stream->GetFlags()), m_pStream(stream) {}

    ResultCode Open() override { return RESULT_OK; }
    ResultCode Close() override { return RESULT_OK; }
    bool Read(void* buffer, uint32_t itemSize, uint32_t count) override
    {
        const bool read = m_pStream->Read(buffer, itemSize, count);
        m_bShort = m_bShort || !read;
        return read;
    }
    bool Write(const void*, uint32_t, uint32_t) override { return false; }
    bool Seek(int32_t offset, int32_t origin) override { return m_pStream->Seek(offset, origin); }
    int32_t Tell() override { return m_pStream->Tell(); }

    bool IsShort() const { return m_bShort; }

private:
    CStream* m_pStream;
    bool m_bShort = false;
};
