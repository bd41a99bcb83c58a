/*
 * Exercises the mmio calls on small RIFF files that are built in memory and written to a temporary
 * directory. Fmt, Chunk and Wave assemble the bytes, with sizes that may be claimed falsely. The
 * tests then open the files, descend and ascend through the chunks, and read either with mmioRead
 * or straight from the handle's I/O buffer. A handle has one file position shared by these calls,
 * so each step begins where the one before it ended.
 */
#include "platform/dsound/mmsystem.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// Shifting puts the low byte first whatever the byte order of the host. The braces build a string
// of exactly two characters, so zero bytes are kept.
std::string Le16(uint16_t v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string Le32(uint32_t v)
{
    return Le16(static_cast<uint16_t>(v & 0xFFFF)) + Le16(static_cast<uint16_t>(v >> 16));
}

// A chunk with its real size (or a claimed one) and its pad byte.
std::string Chunk(const std::string& id, const std::string& body, int64_t claimed = -1)
{
    // A negative claim means the real size; int64_t leaves room for that beside 32-bit claims such
    // as 0xFFFFFFF8. The pad byte is not counted in the size, and it depends on the real body even
    // when the claim differs.
    const uint32_t size = claimed >= 0 ? static_cast<uint32_t>(claimed) : static_cast<uint32_t>(body.size());
    std::string out = id + Le32(size) + body;
    if (body.size() % 2 != 0)
        out += '\0';
    return out;
}

// Derives the frame size and byte rate from the other fields: 2 channels of 16 bits take 4 bytes,
// which is 88200 bytes a second at 22050 Hz. The body has 16 bytes, so the whole chunk takes 24.
std::string Fmt(uint16_t channels, uint32_t rate, uint16_t bits)
{
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return Chunk("fmt ",
                 Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits));
}

const std::string kData = "0123456789";

// The form type counts towards the RIFF size, so the real size is 4 plus the chunks.
std::string Wave(const std::string& chunks, int64_t claimedRiff = -1)
{
    return Chunk("RIFF", "WAVE" + chunks, claimedRiff);
}

// The bytes pass through uint8_t because char may be signed, and a byte such as 0x88 would then
// fill the high bits with its sign.
uint16_t U16(const char* p)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
}

uint32_t U32(const char* p)
{
    return U16(p) | (static_cast<uint32_t>(U16(p + 2)) << 16);
}

// Reads through the I/O buffer as a wave reader does, advancing it when used up.
bool ReadThroughBuffer(HMMIO h, std::string* out, size_t count)
{
    // The loop works on this copy of the buffer pointers. The handle learns how far it got when
    // mmioSetInfo hands the copy back.
    MMIOINFO info{};
    if (mmioGetInfo(h, &info, 0) != MMSYSERR_NOERROR)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        if (info.pchNext == info.pchEndRead)
        {
            // An advance at the end of the file can succeed without bringing bytes, so the
            // pointers are compared again before one is read.
            if (mmioAdvance(h, &info, MMIO_READ) != MMSYSERR_NOERROR || info.pchNext == info.pchEndRead)
                return false;
        }
        *out += *info.pchNext++;
    }
    return mmioSetInfo(h, &info, 0) == MMSYSERR_NOERROR;
}

// Finds "fmt " and "data" inside a RIFF WAVE file; answers the first failure.
MMRESULT WalkWave(HMMIO h, MMCKINFO* data)
{
    MMCKINFO riff{};
    // MMIO_FINDRIFF searches by form type, so fccType is filled in here and not ckid.
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMRESULT r = mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF);
    if (r != MMSYSERR_NOERROR)
        return r;
    MMCKINFO fmt{};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if ((r = mmioDescend(h, &fmt, &riff, MMIO_FINDCHUNK)) != MMSYSERR_NOERROR)
        return r;
    // Leaves the format record, so the search for "data" begins at the next chunk header and not
    // inside "fmt ". Searching forward from here also means that "data" has to come after "fmt ".
    if ((r = mmioAscend(h, &fmt, 0)) != MMSYSERR_NOERROR)
        return r;
    data->ckid = mmioFOURCC('d', 'a', 't', 'a');
    return mmioDescend(h, data, &riff, MMIO_FINDCHUNK);
}
} // namespace

TEST(Mmio, WalksTheChunksOfAWaveFile)
{
    TempDir dir;
    // An odd-sized LIST chunk with its pad byte sits between "fmt " and "data".
    const std::string file =
        Wave(Fmt(2, 22050, 16) + Chunk("LIST", "INFO" + std::string("abc")) + Chunk("data", kData));
    // The name has a non-ASCII letter in UTF-8, so the open also depends on how the wide name is
    // converted.
    dir.Write("t\xC3\xA9st.wav", file);
    HMMIO h = mmioOpenW(dir.WideFile("t\xC3\xA9st.wav").c_str(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_NE(h, nullptr);

    MMCKINFO riff{};
    ASSERT_EQ(mmioDescend(h, &riff, nullptr, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(riff.ckid, FOURCC_RIFF);
    EXPECT_EQ(riff.fccType, mmioFOURCC('W', 'A', 'V', 'E'));
    // The RIFF size leaves out its own 8 bytes of id and size, and the data offset points at the
    // form type just behind them.
    EXPECT_EQ(riff.cksize, file.size() - 8);
    EXPECT_EQ(riff.dwDataOffset, 8u);

    MMCKINFO fmt{};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    ASSERT_EQ(mmioDescend(h, &fmt, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(fmt.cksize, 16u);
    // 12 bytes of RIFF header and form type, then 8 of chunk header.
    EXPECT_EQ(fmt.dwDataOffset, 20u);
    char record[16];
    ASSERT_EQ(mmioRead(h, record, 16), 16);
    EXPECT_EQ(U16(record), WAVE_FORMAT_PCM);
    EXPECT_EQ(U16(record + 2), 2);
    EXPECT_EQ(U32(record + 4), 22050u);
    EXPECT_EQ(U32(record + 8), 88200u);
    EXPECT_EQ(U16(record + 12), 4);
    EXPECT_EQ(U16(record + 14), 16);
    ASSERT_EQ(mmioAscend(h, &fmt, 0), MMSYSERR_NOERROR);

    // Back to just past the form type, then find "data" again from there.
    EXPECT_EQ(mmioSeek(h, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET), 12);
    MMCKINFO data{};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    // The search has to step over LIST, whose body of 7 bytes takes up 8 in the file.
    ASSERT_EQ(mmioDescend(h, &data, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(data.cksize, kData.size());
    // "data" comes last and its 10 bytes need no pad, so it starts exactly that far from the end.
    EXPECT_EQ(data.dwDataOffset, file.size() - kData.size());

    std::string got;
    ASSERT_TRUE(ReadThroughBuffer(h, &got, kData.size()));
    EXPECT_EQ(got, kData);
    // At the end of the file an advance brings nothing.
    EXPECT_FALSE(ReadThroughBuffer(h, &got, 1));
    EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
}

TEST(Mmio, SmallBufferAdvancesAndHandsThePositionBack)
{
    TempDir dir;
    dir.Write("a.wav", Wave(Fmt(1, 8000, 8) + Chunk("data", kData)));
    MMIOINFO open{};
    // Three bytes are fewer than a chunk header or the data, so both the walk and the reads need
    // more than one buffer fill.
    open.cchBuffer = 3;
    HMMIO h = mmioOpenW(dir.WideFile("a.wav").c_str(), &open, MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_NE(h, nullptr);
    MMCKINFO data{};
    ASSERT_EQ(WalkWave(h, &data), MMSYSERR_NOERROR);

    std::string got;
    ASSERT_TRUE(ReadThroughBuffer(h, &got, 7));
    EXPECT_EQ(got, "0123456");
    // mmioRead goes on where the buffer reader stopped.
    char rest[8] = {};
    // Seven of the ten bytes are taken, so a request for 8 gets the 3 that are left. The zeros in
    // rest end the string behind them.
    EXPECT_EQ(mmioRead(h, rest, 8), 3);
    EXPECT_EQ(std::string(rest), "789");
    EXPECT_EQ(mmioRead(h, rest, 8), 0);

    // A position handed back from outside the buffer is refused.
    MMIOINFO info{};
    ASSERT_EQ(mmioGetInfo(h, &info, 0), MMSYSERR_NOERROR);
    // pchEndRead itself is a valid position, meaning the buffer is used up; one further is
    // outside.
    info.pchNext = info.pchEndRead + 1;
    EXPECT_EQ(mmioSetInfo(h, &info, 0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(mmioAdvance(h, &info, MMIO_READ), MMSYSERR_INVALPARAM);
    EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
}

TEST(Mmio, RefusesChunksThatDoNotFit)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        MMRESULT expected;
    };
    const std::string fmt = Fmt(1, 44100, 16);
    // A size that overruns its parent or the file gives MMIOERR_INVALIDFILE, while a chunk that is
    // absent or has an incomplete header gives MMIOERR_CHUNKNOTFOUND. The second row claims 4
    // bytes of form type, 24 of "fmt ", 8 of header and 4 of the 10 data bytes, so "data" overruns
    // its RIFF though the file holds the bytes. Near 2^32 a 32-bit sum would wrap: data offset 44
    // plus 0xFFFFFFF8 gives 36, which looks as if it fits.
    const Case cases[] = {
        {"data past the end of the file", Wave(fmt + Chunk("data", kData, 1000)), MMIOERR_INVALIDFILE},
        {"data past its RIFF", Wave(fmt + Chunk("data", kData), 4 + 24 + 8 + 4) + "0123456789",
         MMIOERR_INVALIDFILE},
        {"RIFF past the end of the file", Wave(fmt + Chunk("data", kData), 4000), MMIOERR_INVALIDFILE},
        {"fmt past its RIFF", Wave(fmt + Chunk("data", kData), 12), MMIOERR_INVALIDFILE},
        {"RIFF too short for its form type", Chunk("RIFF", "WA"), MMIOERR_INVALIDFILE},
        {"chunk size near 2^32", Wave(fmt + Chunk("data", kData, 0xFFFFFFF8u)), MMIOERR_INVALIDFILE},
        {"not RIFF", Chunk("RIFX", "WAVE" + fmt + Chunk("data", kData)), MMIOERR_CHUNKNOTFOUND},
        {"RIFF of another form", Chunk("RIFF", "AVI " + fmt + Chunk("data", kData)), MMIOERR_CHUNKNOTFOUND},
        {"no data chunk", Wave(fmt), MMIOERR_CHUNKNOTFOUND},
        {"no fmt chunk", Wave(Chunk("data", kData)), MMIOERR_CHUNKNOTFOUND},
        {"a partial header", "RIFF\x04", MMIOERR_CHUNKNOTFOUND},
        {"empty file", "", MMIOERR_CHUNKNOTFOUND},
        {"well formed", Wave(fmt + Chunk("data", kData)), MMSYSERR_NOERROR},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        dir.Write("c.wav", c.bytes);
        HMMIO h = mmioOpenW(dir.WideFile("c.wav").c_str(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
        ASSERT_NE(h, nullptr) << c.what;
        MMCKINFO data{};
        // Not fatal, so the handle is closed and the remaining cases still run.
        EXPECT_EQ(WalkWave(h, &data), c.expected) << c.what;
        mmioClose(h, 0);
    }
}

TEST(Mmio, OpenSeekAndUnbufferedRead)
{
    TempDir dir;
    dir.Write("plain.bin", "abcdefgh");
    dir.Write("folder/inner.bin", "x");

    // When an open answers null, wErrorRet in this structure tells why.
    MMIOINFO info{};
    EXPECT_EQ(mmioOpenW(dir.WideFile("missing.wav").c_str(), &info, MMIO_READ), nullptr);
    EXPECT_EQ(info.wErrorRet, MMIOERR_FILENOTFOUND);
    EXPECT_EQ(mmioOpenW(dir.WideFile("plain.bin").c_str(), &info, MMIO_WRITE), nullptr);
    EXPECT_EQ(info.wErrorRet, MMIOERR_UNSUPPORTED);
    EXPECT_EQ(mmioOpenW(dir.WideFile("folder").c_str(), &info, MMIO_READ), nullptr);
    EXPECT_EQ(info.wErrorRet, MMIOERR_CANNOTOPEN);
    EXPECT_EQ(mmioOpenW(nullptr, &info, MMIO_READ), nullptr);

    // Without MMIO_ALLOCBUF the handle has no I/O buffer, which is why mmioAdvance is refused
    // further down.
    HMMIO h = mmioOpenW(dir.WideFile("plain.bin").c_str(), nullptr, MMIO_READ);
    ASSERT_NE(h, nullptr);
    char buf[8] = {};
    // 8 - 3 = 5. The read then takes the last three bytes and ends at 8, from where -4 leads to 4.
    EXPECT_EQ(mmioSeek(h, -3, SEEK_END), 5);
    EXPECT_EQ(mmioRead(h, buf, 8), 3);
    EXPECT_EQ(std::string(buf, 3), "fgh");
    EXPECT_EQ(mmioSeek(h, -4, SEEK_CUR), 4);
    EXPECT_EQ(mmioRead(h, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "ef");
    // A position before the start is refused, but one past the end is accepted and a read from
    // there gives 0 bytes.
    EXPECT_EQ(mmioSeek(h, -1, SEEK_SET), -1);
    EXPECT_EQ(mmioSeek(h, 100, SEEK_SET), 100);
    EXPECT_EQ(mmioRead(h, buf, 8), 0);
    EXPECT_EQ(mmioRead(h, buf, -1), -1);
    MMIOINFO state{};
    ASSERT_EQ(mmioGetInfo(h, &state, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioAdvance(h, &state, MMIO_READ), MMIOERR_UNBUFFERED);
    EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioClose(nullptr, 0), MMSYSERR_INVALPARAM);
}
