/*
 * Reads one archive entry through the file handle kept in the record, seeking to the stream's own
 * position before each transfer, because other users of that handle may have moved it.
 */
#include "core/stream_packer.h"

#include <cstdio>

CStreamPacker::CStreamPacker(uint8_t flags, PackerRecord* record)
    : CStream(flags), m_pRecord(record), m_nEntryOffset(record != nullptr ? record->m_nEntryOffset : 0),
      m_nEntrySize(record != nullptr ? record->m_nEntrySize : 0), m_nConsumed(0)
{
}

ResultCode CStreamPacker::Open()
{
    if ((m_nFlags & STREAM_WRITE) != 0 || m_pRecord == nullptr || m_pRecord->m_pFile == nullptr)
        return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CStreamPacker::Close()
{
    m_pRecord = nullptr;
    return RESULT_OK;
}

bool CStreamPacker::Read(void* buffer, uint32_t itemSize, uint32_t count)
{
    // Tested on each read as well as in Open: Close nulls the record, and closing the archive
    // nulls its file.
    if (m_pRecord == nullptr || m_pRecord->m_pFile == nullptr)
        return false;
    const uint64_t bytes = static_cast<uint64_t>(itemSize) * count;
    // m_nConsumed never exceeds m_nEntrySize, so the subtraction cannot wrap: with size 100 and 90
    // consumed, 10 bytes pass and 11 fail.
    if (bytes > m_nEntrySize - m_nConsumed)
        return false;
    if (bytes != 0)
    {
        FILE* file = m_pRecord->m_pFile;
        const long position = static_cast<long>(m_nEntryOffset) + static_cast<long>(m_nConsumed);
        if (std::fseek(file, position, SEEK_SET) != 0)
            return false;
        const size_t got = std::fread(buffer, 1, static_cast<size_t>(bytes), file);
        // A short read still counts what arrived, so the next read continues after it.
        m_nConsumed += static_cast<uint32_t>(got);
        if (got != bytes)
            return false;
    }
    return CStream::Read(buffer, itemSize, count);
}
