#pragma once
// Wave formats and the multimedia file I/O (RIFF chunk reading) over stdio.
#include "platform/win32/win32_types.h"

// Wave format records keep their stored layout: 14, 16 and 18 bytes, no padding.
#pragma pack(push, 1)
struct WAVEFORMAT
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
};

struct PCMWAVEFORMAT
{
    WAVEFORMAT wf;
    WORD wBitsPerSample;
};

// cbSize extra bytes follow the record.
struct WAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)

static_assert(sizeof(WAVEFORMAT) == 14, "stored layout");
static_assert(sizeof(PCMWAVEFORMAT) == 16, "stored layout");
static_assert(sizeof(WAVEFORMATEX) == 18, "stored layout");

typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

constexpr WORD WAVE_FORMAT_PCM = 1;

typedef UINT MMRESULT;
typedef DWORD FOURCC;
typedef char* HPSTR;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d)
{
    return static_cast<FOURCC>(static_cast<BYTE>(a)) | (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
           (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) |
           (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}
constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MMIOERR_BASE = 256;
constexpr MMRESULT MMIOERR_FILENOTFOUND = MMIOERR_BASE + 1;
constexpr MMRESULT MMIOERR_OUTOFMEMORY = MMIOERR_BASE + 2;
constexpr MMRESULT MMIOERR_CANNOTOPEN = MMIOERR_BASE + 3;
constexpr MMRESULT MMIOERR_CANNOTREAD = MMIOERR_BASE + 4;
constexpr MMRESULT MMIOERR_CANNOTSEEK = MMIOERR_BASE + 5;
constexpr MMRESULT MMIOERR_CHUNKNOTFOUND = MMIOERR_BASE + 6;
constexpr MMRESULT MMIOERR_UNBUFFERED = MMIOERR_BASE + 7;
constexpr MMRESULT MMIOERR_INVALIDFILE = MMIOERR_BASE + 8;
constexpr MMRESULT MMIOERR_UNSUPPORTED = MMIOERR_BASE + 9;

// mmioOpenW: only reading is supported.
constexpr DWORD MMIO_READ = 0x00000000;
constexpr DWORD MMIO_WRITE = 0x00000001;
constexpr DWORD MMIO_READWRITE = 0x00000002;
constexpr DWORD MMIO_CREATE = 0x00001000;
constexpr DWORD MMIO_ALLOCBUF = 0x00010000;
constexpr DWORD MMIO_DEFAULTBUFFER = 8192;

// mmioDescend search flags.
constexpr UINT MMIO_FINDCHUNK = 0x0010;
constexpr UINT MMIO_FINDRIFF = 0x0020;
constexpr UINT MMIO_FINDLIST = 0x0040;

// mmioAdvance direction.
constexpr UINT MMIO_WRITEBUFFER = 0x0001;

struct MMCKINFO
{
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;
    // Offset of the chunk's data; for "RIFF" and "LIST" that of the form type.
    DWORD dwDataOffset;
    DWORD dwFlags;
};
static_assert(sizeof(MMCKINFO) == 20, "record layout");
typedef MMCKINFO* LPMMCKINFO;
typedef const MMCKINFO* LPCMMCKINFO;

struct MMIOFILE;
typedef MMIOFILE* HMMIO;

// The I/O buffer's state as handed out by mmioGetInfo. A caller may read the
// bytes from pchNext up to pchEndRead directly, moving pchNext on, then call
// mmioAdvance for more and mmioSetInfo to hand the position back.
struct MMIOINFO
{
    DWORD dwFlags;
    UINT wErrorRet;
    LONG cchBuffer;
    HPSTR pchBuffer;
    HPSTR pchNext;
    HPSTR pchEndRead;
    HPSTR pchEndWrite;
    // File offset of pchBuffer[0] and of the byte after the buffer's contents.
    LONG lBufOffset;
    LONG lDiskOffset;
    HMMIO hmmio;
};
typedef MMIOINFO* LPMMIOINFO;
typedef const MMIOINFO* LPCMMIOINFO;

// Opens a file for reading (MMIO_READ, with MMIO_ALLOCBUF an I/O buffer of
// cchBuffer bytes from info, or MMIO_DEFAULTBUFFER). On failure answers null
// and, given info, sets its wErrorRet.
HMMIO mmioOpenW(LPCWSTR fileName, LPMMIOINFO info, DWORD flags);
MMRESULT mmioClose(HMMIO h, UINT flags);

// Bytes read (0 at the end of the file), or -1.
LONG mmioRead(HMMIO h, HPSTR buffer, LONG count);
// New position from the start of the file, or -1. origin: SEEK_SET, SEEK_CUR, SEEK_END.
LONG mmioSeek(HMMIO h, LONG offset, int origin);

// Descends into the chunk at the current position, or with a search flag into
// the first matching chunk among the following ones (inside parent, when given).
// A chunk that runs past its parent or the file is refused.
MMRESULT mmioDescend(HMMIO h, LPMMCKINFO ck, LPCMMCKINFO parent, UINT flags);
// Moves past the end of the chunk and its pad byte.
MMRESULT mmioAscend(HMMIO h, LPMMCKINFO ck, UINT flags);

MMRESULT mmioGetInfo(HMMIO h, LPMMIOINFO info, UINT flags);
MMRESULT mmioSetInfo(HMMIO h, LPCMMIOINFO info, UINT flags);
// Refills the I/O buffer from the caller's position (MMIO_READ); a fill at the
// end of the file leaves pchNext == pchEndRead.
MMRESULT mmioAdvance(HMMIO h, LPMMIOINFO info, UINT flags);
