/*
 * Walks a RIFF WAVE file with the Windows multimedia I/O calls, or hands out the bytes of a block
 * the caller supplies. Open first has ReadMMIO check the header and build the format record, then
 * has ResetFile descend into the "data" chunk. From there m_ckData.cksize counts the bytes still
 * to be read, and Read lowers it until ResetFile finds the chunk again. m_bMemoryMode picks the
 * branch in Read and ResetFile, and tells Close whether to free the format.
 */
#include "sound/wave_file.h"

#include "core/little_endian.h"
#include "core/stubs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFormat = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');
// The fields every format record starts with, and the record with its extra-byte count.
constexpr uint32_t kPcmRecordBytes = 16;
constexpr uint32_t kRecordBytes = 18;

bool ReadExact(HMMIO file, uint8_t* out, uint32_t count)
{
    return mmioRead(file, reinterpret_cast<HPSTR>(out), static_cast<LONG>(count)) == static_cast<LONG>(count);
}
} // namespace

CWaveFile::CWaveFile(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_pFormat(nullptr), m_hFile(nullptr), m_ckData{}, m_ckRiff{}, m_nSize(0),
      m_bMemoryMode(0), m_pBlockStart(nullptr), m_pBlockPosition(nullptr), m_nBlockSize(0),
      m_pSpareBuffer(nullptr)
{
}

CWaveFile::~CWaveFile() = default;

ResultCode CWaveFile::Load()
{
    return StubReturnZero();
}

ResultCode CWaveFile::Close()
{
    if (m_hFile != nullptr)
    {
        mmioClose(m_hFile, 0);
        m_hFile = nullptr;
    }
    std::free(m_pSpareBuffer);
    m_pSpareBuffer = nullptr;
    if (m_bMemoryMode == 0)
        FreeFormat();
    return RESULT_OK;
}

ResultCode CWaveFile::OpenFromMemory(const void* address, uint32_t size)
{
    FreeFormat();
    m_bMemoryMode = 1;
    // Only the pointer is kept, not a copy, so the block has to outlive the reads.
    m_pBlockStart = static_cast<const uint8_t*>(address);
    m_pBlockPosition = m_pBlockStart;
    m_nBlockSize = size;
    return RESULT_OK;
}

ResultCode CWaveFile::Reserved4(void* argument)
{
    return StubReturnNotHandledArg1(argument);
}

ResultCode CWaveFile::Open(const WCHAR* path)
{
    m_bMemoryMode = 0;
    FreeFormat();
    if (m_hFile != nullptr)
    {
        mmioClose(m_hFile, 0);
        m_hFile = nullptr;
    }
    m_nSize = 0;

    m_hFile = mmioOpenW(path, nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (m_hFile == nullptr)
        return RESULT_FAIL;
    if (Failed(ReadMMIO()))
    {
        mmioClose(m_hFile, 0);
        m_hFile = nullptr;
        return RESULT_FAIL;
    }
    if (Failed(ResetFile()))
        return RESULT_FAIL;
    // Stored now because Read lowers m_ckData.cksize; GetSize goes on giving the full length.
    m_nSize = m_ckData.cksize;
    return m_nSize == 0 ? RESULT_FAIL : RESULT_OK;
}

ResultCode CWaveFile::ReadMMIO()
{
    FreeFormat();
    if (mmioDescend(m_hFile, &m_ckRiff, nullptr, 0) != MMSYSERR_NOERROR)
        return RESULT_FAIL;
    if (m_ckRiff.ckid != FOURCC_RIFF || m_ckRiff.fccType != kWave)
        return RESULT_FAIL;

    MMCKINFO ckFormat{};
    ckFormat.ckid = kFormat;
    if (mmioDescend(m_hFile, &ckFormat, &m_ckRiff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
        return RESULT_FAIL;
    if (ckFormat.cksize < kPcmRecordBytes)
        return RESULT_FAIL;

    uint8_t head[kPcmRecordBytes];
    if (!ReadExact(m_hFile, head, kPcmRecordBytes))
        return RESULT_FAIL;
    const uint16_t tag = LoadLittleEndian16(head);

    // A PCM record has no extra bytes; another one counts them, when the chunk has room for the count.
    uint16_t extra = 0;
    // A chunk of 40 bytes leaves 40 - 18 = 22 for extra bytes, so a count of 23 is refused before
    // anything is allocated.
    if (tag != WAVE_FORMAT_PCM && ckFormat.cksize >= kRecordBytes)
    {
        uint8_t countBytes[2];
        if (!ReadExact(m_hFile, countBytes, 2))
            return RESULT_FAIL;
        extra = LoadLittleEndian16(countBytes);
        if (extra > ckFormat.cksize - kRecordBytes)
            return RESULT_FAIL;
    }

    // At least 18 bytes even for a 16-byte PCM chunk, so that cbSize exists and reads 0. The
    // record reaches m_pFormat only after the last step that can fail, so a failed ReadMMIO leaves
    // it null.
    WAVEFORMATEX* format = static_cast<WAVEFORMATEX*>(std::calloc(1, kRecordBytes + extra));
    if (format == nullptr)
        return RESULT_FAIL;
    format->wFormatTag = tag;
    format->nChannels = LoadLittleEndian16(head + 2);
    format->nSamplesPerSec = LoadLittleEndian32(head + 4);
    format->nAvgBytesPerSec = LoadLittleEndian32(head + 8);
    format->nBlockAlign = LoadLittleEndian16(head + 12);
    format->wBitsPerSample = LoadLittleEndian16(head + 14);
    format->cbSize = extra;
    if (extra != 0 && !ReadExact(m_hFile, reinterpret_cast<uint8_t*>(format) + kRecordBytes, extra))
    {
        std::free(format);
        return RESULT_FAIL;
    }
    if (mmioAscend(m_hFile, &ckFormat, 0) != MMSYSERR_NOERROR)
    {
        std::free(format);
        return RESULT_FAIL;
    }
    m_pFormat = format;
    return RESULT_OK;
}

ResultCode CWaveFile::ResetFile()
{
    if (m_bMemoryMode != 0)
    {
        m_pBlockPosition = m_pBlockStart;
        return RESULT_OK;
    }
    if (m_hFile == nullptr)
        return RESULT_FAIL;
    // dwDataOffset points at the form type "WAVE"; 4 more bytes lead to the first inner chunk.
    // With RIFF at offset 0 that is 8 + 4 = 12. Searching from there finds the data wherever the
    // last read stopped.
    if (mmioSeek(m_hFile, static_cast<LONG>(m_ckRiff.dwDataOffset + 4), SEEK_SET) == -1)
        return RESULT_FAIL;
    m_ckData = MMCKINFO{};
    m_ckData.ckid = kData;
    if (mmioDescend(m_hFile, &m_ckData, &m_ckRiff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR)
        return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CWaveFile::Read(void* buffer, uint32_t size, uint32_t* count)
{
    if (m_bMemoryMode != 0)
    {
        if (m_pBlockStart == nullptr)
            return RESULT_FAIL;
        // Bytes after the cursor: a block of 100 with 70 handed out leaves 30, so a request for 50
        // gets 30 and the next one gets 0.
        const uint32_t left = m_nBlockSize - static_cast<uint32_t>(m_pBlockPosition - m_pBlockStart);
        const uint32_t n = size < left ? size : left;
        if (n != 0)
            std::memcpy(buffer, m_pBlockPosition, n);
        m_pBlockPosition += n;
        if (count != nullptr)
            *count = n;
        return RESULT_OK;
    }

    if (m_hFile == nullptr || buffer == nullptr || count == nullptr)
        return RESULT_FAIL;
    *count = 0;
    MMIOINFO info{};
    if (mmioGetInfo(m_hFile, &info, 0) != MMSYSERR_NOERROR)
        return RESULT_FAIL;
    const uint32_t n = size < m_ckData.cksize ? size : m_ckData.cksize;
    // With 1000 bytes left, a request for 600 leaves 400; a second one then gets 400 and a third
    // gets 0.
    m_ckData.cksize -= n;

    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (uint32_t done = 0; done < n;)
    {
        // Copies straight from the I/O buffer. When it is used up, mmioAdvance refills it; a
        // refill that brings no bytes means the file is shorter than its chunk header says, and
        // the read fails.
        if (info.pchNext == info.pchEndRead)
        {
            if (mmioAdvance(m_hFile, &info, MMIO_READ) != MMSYSERR_NOERROR || info.pchNext == info.pchEndRead)
                return RESULT_FAIL;
        }
        uint32_t run = static_cast<uint32_t>(info.pchEndRead - info.pchNext);
        if (run > n - done)
            run = n - done;
        std::memcpy(out + done, info.pchNext, run);
        info.pchNext += run;
        done += run;
    }
    // Gives the moved pchNext back to the file handle, so that the next call goes on after these
    // bytes.
    if (mmioSetInfo(m_hFile, &info, 0) != MMSYSERR_NOERROR)
        return RESULT_FAIL;
    *count = n;
    return RESULT_OK;
}

void CWaveFile::FreeFormat()
{
    std::free(m_pFormat);
    m_pFormat = nullptr;
}
