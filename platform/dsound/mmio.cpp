/*
 * Reads RIFF files through the multimedia I/O calls, for reading only. mmioOpenW makes the handle
 * that the other calls work on until mmioClose destroys it. The handle keeps a logical position of
 * its own; seeking and ascending only set it, and ReadAtPosition fetches bytes from there, through
 * the buffer if there is one. mmioDescend walks chunk headers from that position. A caller may
 * also read the buffer directly: mmioGetInfo lends its pointers, mmioAdvance refills it, and
 * mmioSetInfo reports how far the caller got.
 */
#include "platform/dsound/mmsystem.h"

#include "platform/win32/file_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

// A null buffer means unbuffered reading. The FILE's own position carries no meaning between
// calls, since each read seeks first.
struct MMIOFILE
{
    FILE* file = nullptr;
    // Taken once at opening; seeks from the end and the outer limit of a chunk search rely on it.
    int64_t fileSize = 0;
    // Logical position; the buffer holds the bytes [bufOffset, bufOffset + bufLength).
    int64_t position = 0;
    std::unique_ptr<char[]> buffer;
    LONG bufCapacity = 0;
    int64_t bufOffset = 0;
    LONG bufLength = 0;
};

namespace
{
// Positions are handed out as LONG, so files and seek targets stop at its largest value,
// 2147483647.
constexpr int64_t kMaxPosition = std::numeric_limits<LONG>::max();

// Low byte first, as RIFF stores numbers: the bytes 24 08 00 00 in hexadecimal give 0x0824, or
// 2084.
DWORD ReadLe32(const unsigned char* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

// Reads up to count bytes of the file at offset; answers the count or -1.
int64_t ReadFileAt(MMIOFILE* h, int64_t offset, char* out, int64_t count)
{
    // mmioSeek may place the position beyond the end; reading there yields no bytes and is not an
    // error.
    if (offset >= h->fileSize || count <= 0)
        return 0;
    if (std::fseek(h->file, static_cast<long>(offset), SEEK_SET) != 0)
        return -1;
    const size_t n = std::fread(out, 1, static_cast<size_t>(count), h->file);
    // A short count alone just means the end of the file; ferror tells a real failure apart.
    // Clearing it keeps the old error from being blamed on a later read.
    if (n < static_cast<size_t>(count) && std::ferror(h->file))
    {
        std::clearerr(h->file);
        return -1;
    }
    return static_cast<int64_t>(n);
}

bool FillBuffer(MMIOFILE* h, int64_t offset)
{
    // The window is moved and emptied before reading, so a failed read leaves it empty rather than
    // holding old bytes under a new offset.
    h->bufOffset = offset;
    h->bufLength = 0;
    const int64_t n = ReadFileAt(h, offset, h->buffer.get(), h->bufCapacity);
    if (n < 0)
        return false;
    h->bufLength = static_cast<LONG>(n);
    return true;
}

// The place just after the last byte counts as inside, because pchNext may point there. Code that
// needs a byte to read must test for that place separately.
bool PositionInBuffer(const MMIOFILE* h)
{
    return h->position >= h->bufOffset && h->position <= h->bufOffset + h->bufLength;
}

// Reads at the logical position and moves it on; answers the count or -1.
int64_t ReadAtPosition(MMIOFILE* h, char* out, int64_t count)
{
    if (!h->buffer)
    {
        const int64_t n = ReadFileAt(h, h->position, out, count);
        if (n > 0)
            h->position += n;
        return n;
    }
    int64_t done = 0;
    // Copies what the window holds, then refills it at the position. With a capacity of 8192, a
    // read of 10000 from offset 0 copies 8192 bytes and then 1808.
    while (done < count)
    {
        if (!PositionInBuffer(h) || h->position == h->bufOffset + h->bufLength)
        {
            if (!FillBuffer(h, h->position))
                return -1;
            // A refill without bytes is the end of the file; the caller gets the smaller count.
            if (h->bufLength == 0)
                break;
        }
        const int64_t inBuffer = h->position - h->bufOffset;
        int64_t n = h->bufLength - inBuffer;
        if (n > count - done)
            n = count - done;
        std::memcpy(out + done, h->buffer.get() + inBuffer, static_cast<size_t>(n));
        done += n;
        h->position += n;
    }
    return done;
}

// The position must lie in the window, or pchNext would point outside the buffer; both callers see
// to that first.
void DescribeBuffer(const MMIOFILE* h, HMMIO handle, LPMMIOINFO info)
{
    info->dwFlags = 0;
    info->wErrorRet = 0;
    info->cchBuffer = h->bufCapacity;
    info->pchBuffer = h->buffer.get();
    info->pchNext = h->buffer.get() + (h->position - h->bufOffset);
    info->pchEndRead = h->buffer.get() + h->bufLength;
    // With the write end at the start, the caller sees no room for writing.
    info->pchEndWrite = h->buffer.get();
    info->lBufOffset = static_cast<LONG>(h->bufOffset);
    info->lDiskOffset = static_cast<LONG>(h->bufOffset + h->bufLength);
    info->hmmio = handle;
}

// The caller's pchNext as a file position, when it lies in the buffer.
bool PositionFromInfo(const MMIOFILE* h, LPCMMIOINFO info, int64_t* position)
{
    const char* start = h->buffer.get();
    // Accepts only this handle's buffer, with pchNext anywhere from its start up to and including
    // the end of the valid bytes.
    if (info->pchBuffer != start || info->pchNext < start || info->pchNext > start + h->bufLength)
        return false;
    *position = h->bufOffset + (info->pchNext - start);
    return true;
}

// A null handle says nothing about the cause, so the code goes into the caller's record when there
// is one.
MMRESULT OpenFailure(LPMMIOINFO info, MMRESULT code)
{
    if (info != nullptr)
        info->wErrorRet = code;
    return code;
}
} // namespace

HMMIO mmioOpenW(LPCWSTR fileName, LPMMIOINFO info, DWORD flags)
{
    if ((flags & (MMIO_WRITE | MMIO_READWRITE | MMIO_CREATE)) != 0)
    {
        OpenFailure(info, MMIOERR_UNSUPPORTED);
        return nullptr;
    }
    const bool buffered = (flags & MMIO_ALLOCBUF) != 0 || (info != nullptr && info->cchBuffer > 0);
    LONG capacity = 0;
    if (buffered)
    {
        if (info != nullptr && info->cchBuffer < 0)
        {
            OpenFailure(info, MMSYSERR_INVALPARAM);
            return nullptr;
        }
        capacity = (info != nullptr && info->cchBuffer > 0) ? info->cchBuffer : MMIO_DEFAULTBUFFER;
    }

    // Frees the handle on the early returns below. It does not own the FILE, which therefore has
    // to be closed by hand when a later check fails.
    std::unique_ptr<MMIOFILE> h(new (std::nothrow) MMIOFILE);
    if (!h)
    {
        OpenFailure(info, MMIOERR_OUTOFMEMORY);
        return nullptr;
    }
    if (capacity > 0)
    {
        h->buffer.reset(new (std::nothrow) char[static_cast<size_t>(capacity)]);
        if (!h->buffer)
        {
            OpenFailure(info, MMIOERR_OUTOFMEMORY);
            return nullptr;
        }
        h->bufCapacity = capacity;
    }

    // Cleared so that ENOENT, if found below, stems from this open.
    errno = 0;
    h->file = _wfopen(fileName, u"rb");
    if (h->file == nullptr)
    {
        OpenFailure(info, errno == ENOENT ? MMIOERR_FILENOTFOUND : MMIOERR_CANNOTOPEN);
        return nullptr;
    }
    struct stat st
    {
    };
    // Opening a directory for reading can succeed on POSIX systems, so only regular files pass,
    // and only sizes whose offsets fit a LONG.
    if (fstat(fileno(h->file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPosition)
    {
        std::fclose(h->file);
        OpenFailure(info, MMIOERR_CANNOTOPEN);
        return nullptr;
    }
    h->fileSize = st.st_size;
    if (info != nullptr)
        info->wErrorRet = MMSYSERR_NOERROR;
    // From here the caller owns the handle and must give it to mmioClose.
    return h.release();
}

MMRESULT mmioClose(HMMIO h, UINT)
{
    if (h == nullptr)
        return MMSYSERR_INVALPARAM;
    // The buffer goes with the handle, so pointers obtained from mmioGetInfo end here too.
    std::fclose(h->file);
    delete h;
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO h, HPSTR buffer, LONG count)
{
    if (h == nullptr || count < 0 || (buffer == nullptr && count > 0))
        return -1;
    return static_cast<LONG>(ReadAtPosition(h, buffer, count));
}

LONG mmioSeek(HMMIO h, LONG offset, int origin)
{
    if (h == nullptr)
        return -1;
    // The sum is made in 64 bits, so it cannot wrap before the range test. The buffer is left
    // alone: a later read finds out whether the new position is still inside it.
    int64_t base = 0;
    if (origin == SEEK_CUR)
        base = h->position;
    else if (origin == SEEK_END)
        base = h->fileSize;
    else if (origin != SEEK_SET)
        return -1;
    const int64_t target = base + offset;
    if (target < 0 || target > kMaxPosition)
        return -1;
    h->position = target;
    return static_cast<LONG>(target);
}

MMRESULT mmioDescend(HMMIO h, LPMMCKINFO ck, LPCMMCKINFO parent, UINT flags)
{
    if (h == nullptr || ck == nullptr)
        return MMSYSERR_INVALPARAM;
    // The search ends at the parent's end or the file's, whichever comes first.
    int64_t limit = h->fileSize;
    if (parent != nullptr && static_cast<int64_t>(parent->dwDataOffset) + parent->cksize < limit)
        limit = static_cast<int64_t>(parent->dwDataOffset) + parent->cksize;
    // Saved first, because ck is both the request and the result. It is written only on a match.
    const FOURCC wantId = ck->ckid;
    const FOURCC wantType = ck->fccType;

    for (;;)
    {
        const int64_t start = h->position;
        // Fewer than 8 bytes cannot hold a header, so the search has run out of chunks.
        if (start < 0 || start + 8 > limit)
            return MMIOERR_CHUNKNOTFOUND;
        unsigned char header[8];
        if (ReadAtPosition(h, reinterpret_cast<char*>(header), 8) != 8)
            return MMIOERR_CANNOTREAD;
        const FOURCC id = ReadLe32(header);
        const DWORD size = ReadLe32(header + 4);
        const int64_t dataOffset = start + 8;
        if (dataOffset + size > limit)
            return MMIOERR_INVALIDFILE;

        const bool form = id == FOURCC_RIFF || id == FOURCC_LIST;
        FOURCC type = 0;
        if (form)
        {
            unsigned char typeBytes[4];
            // The form type is part of the chunk's data, so a RIFF or LIST chunk needs at least 4
            // bytes.
            if (size < 4)
                return MMIOERR_INVALIDFILE;
            if (ReadAtPosition(h, reinterpret_cast<char*>(typeBytes), 4) != 4)
                return MMIOERR_CANNOTREAD;
            type = ReadLe32(typeBytes);
        }

        // Without a search flag the first chunk met is the answer.
        bool match = true;
        if ((flags & MMIO_FINDCHUNK) != 0)
            match = id == wantId;
        else if ((flags & MMIO_FINDRIFF) != 0)
            match = id == FOURCC_RIFF && type == wantType;
        else if ((flags & MMIO_FINDLIST) != 0)
            match = id == FOURCC_LIST && type == wantType;

        if (match)
        {
            ck->ckid = id;
            ck->cksize = size;
            ck->fccType = type;
            ck->dwDataOffset = static_cast<DWORD>(dataOffset);
            ck->dwFlags = 0;
            // Behind the form type, where the first subchunk starts: a RIFF chunk at 0 has its
            // data at 8 and leaves the position at 12.
            h->position = dataOffset + (form ? 4 : 0);
            return MMSYSERR_NOERROR;
        }
        // Chunks are padded to an even length, and the size leaves the pad byte out: 5 data bytes
        // at 20 put the next header at 26.
        h->position = dataOffset + size + (size & 1u);
    }
}

MMRESULT mmioAscend(HMMIO h, LPMMCKINFO ck, UINT)
{
    if (h == nullptr || ck == nullptr)
        return MMSYSERR_INVALPARAM;
    // Steps over the pad byte as the search does, so a following mmioDescend starts at the next
    // sibling.
    const int64_t end = static_cast<int64_t>(ck->dwDataOffset) + ck->cksize + (ck->cksize & 1u);
    if (end > kMaxPosition)
        return MMIOERR_CANNOTSEEK;
    h->position = end;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioGetInfo(HMMIO h, LPMMIOINFO info, UINT)
{
    if (h == nullptr || info == nullptr)
        return MMSYSERR_INVALPARAM;
    // The buffer handed out always covers the current position.
    if (h->buffer && !PositionInBuffer(h))
    {
        // Nothing is read here. The empty window makes pchNext equal pchEndRead, which tells the
        // caller to call mmioAdvance for bytes.
        h->bufOffset = h->position;
        h->bufLength = 0;
    }
    if (!h->buffer)
    {
        // Without a buffer the pointers are null and only the position is reported.
        std::memset(info, 0, sizeof(*info));
        info->lBufOffset = static_cast<LONG>(h->position);
        info->lDiskOffset = static_cast<LONG>(h->position);
        info->hmmio = h;
        return MMSYSERR_NOERROR;
    }
    DescribeBuffer(h, h, info);
    return MMSYSERR_NOERROR;
}

MMRESULT mmioSetInfo(HMMIO h, LPCMMIOINFO info, UINT)
{
    if (h == nullptr || info == nullptr)
        return MMSYSERR_INVALPARAM;
    if (!h->buffer)
        return MMSYSERR_NOERROR;
    int64_t position = 0;
    if (!PositionFromInfo(h, info, &position))
        return MMSYSERR_INVALPARAM;
    // Takes over what the caller consumed through the pointers, so the next mmioRead goes on from
    // there.
    h->position = position;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioAdvance(HMMIO h, LPMMIOINFO info, UINT flags)
{
    if (h == nullptr || info == nullptr)
        return MMSYSERR_INVALPARAM;
    if (!h->buffer)
        return MMIOERR_UNBUFFERED;
    if ((flags & MMIO_WRITEBUFFER) != 0)
        return MMIOERR_UNSUPPORTED;
    int64_t position = 0;
    if (!PositionFromInfo(h, info, &position))
        return MMSYSERR_INVALPARAM;
    // The refill starts at pchNext, not at the old window's end, so bytes the caller has not used
    // are read again and not lost. At the end of the file it succeeds with an empty window.
    h->position = position;
    if (!FillBuffer(h, position))
    {
        info->wErrorRet = MMIOERR_CANNOTREAD;
        return MMIOERR_CANNOTREAD;
    }
    DescribeBuffer(h, h, info);
    return MMSYSERR_NOERROR;
}
