#pragma once
// A read-only stream over the archive entry found last in a record.
#include "core/packer.h"
#include "core/stream.h"

// The stream takes the entry's data offset and size from the record when it is made
// and keeps its own position: a read never passes the entry's end, and streams over
// entries of one archive may be read in any order.
class CStreamPacker : public CStream
{
public:
    CStreamPacker(uint8_t flags, PackerRecord* record);

    // Fails with the write flag or without a record and its file.
    ResultCode Open() override;
    // Forgets the record; the archive file stays open.
    ResultCode Close() override;
    // A read that would pass the entry's end transfers nothing.
    bool Read(void* buffer, uint32_t itemSize, uint32_t count) override;

private:
    PackerRecord* m_pRecord;
    uint32_t m_nEntryOffset;
    uint32_t m_nEntrySize;
    uint32_t m_nConsumed;
};
