/*
 * Puts a C file handle behind the stream interface. The constructor only stores path and flags;
 * Open chooses the mode, and without a handle Read, Write and Seek fail and Tell gives -1. Reads
 * pass the filled buffer to CStream::Read for swapping, while swapped writes go through a
 * temporary copy.
 */
#include "core/stream_file.h"

#include "core/text.h"
#include "platform/win32/file_io.h"

#include <cstdlib>
#include <cstring>

CStreamFile::CStreamFile(uint8_t flags, const WCHAR* path)
    : CStream(flags), m_nOpenPosition(0), m_pFile(nullptr)
{
    m_szPath[0] = 0;
    if (path != nullptr)
        StringCopyW(m_szPath, MAX_PATH, path);
}

ResultCode CStreamFile::Open()
{
    const bool read = (m_nFlags & STREAM_READ) != 0;
    const bool write = (m_nFlags & STREAM_WRITE) != 0;
    if (!read && !write)
        return m_pFile != nullptr ? RESULT_OK : RESULT_FAIL;

    // Opening again must not lose the file already held.
    Close();
    // "r+b" needs an existing file and keeps its contents; "wb" creates the file or empties it.
    m_pFile = _wfopen(m_szPath, read && write ? u"r+b" : read ? u"rb" : u"wb");
    return m_pFile != nullptr ? RESULT_OK : RESULT_FAIL;
}

ResultCode CStreamFile::Close()
{
    if (m_pFile != nullptr && m_szPath[0] != 0)
        std::fclose(m_pFile);
    // Clearing the handle lets Close be called again and makes later reads fail instead of using a
    // closed file.
    m_pFile = nullptr;
    return RESULT_OK;
}

bool CStreamFile::Read(void* buffer, uint32_t itemSize, uint32_t count)
{
    // A short read fails before any swap, though the buffer may be partly filled and the position
    // moved.
    if (m_pFile == nullptr || std::fread(buffer, itemSize, count, m_pFile) != count)
        return false;
    return CStream::Read(buffer, itemSize, count);
}

bool CStreamFile::Write(const void* buffer, uint32_t itemSize, uint32_t count)
{
    if (m_pFile == nullptr)
        return false;
    // Without STREAM_SWAP_COPY items go out in their own order, even when STREAM_SWAP is set.
    if ((m_nFlags & STREAM_SWAP_COPY) == 0 || (itemSize != 2 && itemSize != 4))
        return std::fwrite(buffer, itemSize, count, m_pFile) == count;

    // The caller's items stay as they are: the copy is swapped and written.
    const size_t bytes = static_cast<size_t>(itemSize) * count;
    // malloc(0) may return null, which would look like a lack of memory.
    void* copy = std::malloc(bytes != 0 ? bytes : 1);
    if (copy == nullptr)
        return false;
    if (bytes != 0)
        std::memcpy(copy, buffer, bytes);
    // Does nothing without STREAM_SWAP; the copy is then written unchanged.
    SwapBytes(copy, itemSize, count);
    const bool written = std::fwrite(copy, itemSize, count, m_pFile) == count;
    std::free(copy);
    return written;
}

bool CStreamFile::Seek(int32_t offset, int32_t origin)
{
    if (m_pFile == nullptr)
        return false;
    int whence;
    switch (origin)
    {
    case STREAM_SEEK_SET:
        whence = SEEK_SET;
        break;
    case STREAM_SEEK_CUR:
        whence = SEEK_CUR;
        break;
    case STREAM_SEEK_END:
        whence = SEEK_END;
        break;
    // An unknown origin fails and leaves the position alone.
    default:
        return false;
    }
    return std::fseek(m_pFile, offset, whence) == 0;
}

int32_t CStreamFile::Tell()
{
    if (m_pFile == nullptr)
        return -1;
    const long position = std::ftell(m_pFile);
    // A position beyond INT32_MAX does not fit the result and is reported as a failure.
    return (position < 0 || position > INT32_MAX) ? -1 : static_cast<int32_t>(position);
}
