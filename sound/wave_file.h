#pragma once
// Reads the sample data of a RIFF WAVE file through the multimedia file I/O:
// the "fmt " record in its stored form, then the bytes of the "data" chunk in
// order, with a way back to the first of them. A memory mode hands out the
// bytes of a block that has no header.
#include "core/base_object.h"
#include "core/result.h"
#include "platform/dsound/mmsystem.h"

#include <cstdint>

struct CWorldPrivate;

class CWaveFile : public CBaseObject
{
public:
    explicit CWaveFile(CWorldPrivate* privateBlock);
    // Closes nothing: owners call Close first.
    ~CWaveFile() override;

    virtual ResultCode Load();
    // Closes the file, frees the spare buffer and, outside memory mode, the format.
    virtual ResultCode Close();
    // Memory mode over the block, without a format.
    virtual ResultCode OpenFromMemory(const void* address, uint32_t size);
    virtual ResultCode Reserved4(void* argument);
    // RESULT_FAIL when the file cannot be opened, is not a RIFF WAVE file with a
    // usable "fmt " chunk, or has no "data" chunk or an empty one.
    virtual ResultCode Open(const WCHAR* path);
    // Copies up to size bytes of sample data and stores their count; at the end
    // of the data the count is 0 and the answer success.
    virtual ResultCode Read(void* buffer, uint32_t size, uint32_t* count);

    // Back to the first byte of the sample data.
    ResultCode ResetFile();
    // Checks the RIFF WAVE header and reads the format record.
    ResultCode ReadMMIO();

    // The format record (18 bytes and its extra bytes), or null.
    const WAVEFORMATEX* GetFormat() const { return m_pFormat; }
    // Bytes of sample data.
    uint32_t GetSize() const { return m_nSize; }

private:
    void FreeFormat();

    [[maybe_unused]] CWorldPrivate* m_pPrivate;
    WAVEFORMATEX* m_pFormat;
    HMMIO m_hFile;
    MMCKINFO m_ckData;
    MMCKINFO m_ckRiff;
    uint32_t m_nSize;
    uint32_t m_bMemoryMode;
    const uint8_t* m_pBlockStart;
    const uint8_t* m_pBlockPosition;
    uint32_t m_nBlockSize;
    uint8_t* m_pSpareBuffer;
};
