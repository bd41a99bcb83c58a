/*
 * Checks a wave reader against WAV images built byte by byte, so each header field and chunk size
 * is under the test's control. An image is written to a temporary folder, opened through the
 * fixture's single CWaveFile, and its format, size and data are compared with what went in. One
 * table holds files that must open and another holds files that must be refused, while the
 * remaining tests cover extra format bytes, read counts, long data and reading from a memory
 * block. The same object is opened again and again, so the tests close it between files.
 */
#include "sound/wave_file.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/wav_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The step of 7 shares no factor with 256, so the pattern runs through all 256 byte values before
// it repeats. A read that drops, doubles or shifts bytes therefore shows up in a comparison. For
// example, byte 0 is 3, byte 1 is 10, byte 36 is 255 and byte 37 wraps round to 6.
std::string DataBytes(size_t n)
{
    std::string out(n, '\0');
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return out;
}

// A format record of another tag: the PCM fields, then the chunk's own tail.
std::string OtherFormatChunk(uint16_t tag, const std::string& tail)
{
    // The fields before the tail add up to 16 bytes, and they agree with each other: one channel
    // of 32 bits is 4 bytes a frame, and 44100 frames of 4 bytes are 176400 bytes a second.
    return WavChunk("fmt ", LittleEndian16(tag) + LittleEndian16(1) + LittleEndian32(44100) +
                                LittleEndian32(176400) + LittleEndian16(4) + LittleEndian16(32) + tail);
}

class WaveFileTest : public ::testing::Test
{
protected:
    // Writes the bytes and opens them.
    ResultCode OpenBytes(const std::string& bytes)
    {
        m_dir.Write("t.wav", bytes);
        return m_wave.Open(m_dir.WideFile("t.wav").c_str());
    }
    // Everything Read hands out, in reads of the given size.
    std::string ReadAll(uint32_t readSize)
    {
        // Reads until a count of zero marks the end. The count is preset to 0xFFFF, so a Read that
        // fails without setting it gives a value above readSize and ends the loop instead of
        // appending stale bytes or running for ever. This needs read sizes below 65535.
        std::string out;
        std::vector<char> buffer(readSize);
        for (;;)
        {
            uint32_t count = 0xFFFF;
            EXPECT_EQ(m_wave.Read(buffer.data(), readSize, &count), RESULT_OK);
            if (count == 0 || count > readSize)
                return out;
            out.append(buffer.data(), count);
        }
    }
    // Runs also when an ASSERT has left a test early. Tests that have closed the file themselves
    // come here too, so Close has to bear a second call.
    void TearDown() override { m_wave.Close(); }

    TempDir m_dir;
    CWaveFile m_wave{nullptr};
};

// One image that must open, with the channel count, sample size and data bytes expected from it.
struct GoodFile
{
    const char* m_szName;
    std::string m_bytes;
    uint16_t m_nChannels;
    uint16_t m_nBits;
    std::string m_data;
};

TEST_F(WaveFileTest, OpensWellFormedFilesAndHandsOutTheirData)
{
    const std::string data = DataBytes(1000);
    const std::string odd = DataBytes(999);
    // The 18-byte record is made by cutting the 8-byte chunk header off a PCM format chunk, which
    // leaves 16 bytes, and adding a two-byte count of zero. The odd-sized chunks check that a pad
    // byte is stepped over and never counted as data.
    const GoodFile files[] = {
        {"8-bit mono", BuildPcmWav(1, 22050, 8, data), 1, 8, data},
        {"16-bit stereo", BuildPcmWav(2, 44100, 16, data), 2, 16, data},
        {"fmt of 18 bytes with no extra bytes",
         WavRiff(WavChunk("fmt ", WavPcmFormatChunk(1, 44100, 16).substr(8) + LittleEndian16(0)) +
                 WavChunk("data", data)),
         1, 16, data},
        {"LIST between fmt and data",
         WavRiff(WavPcmFormatChunk(2, 44100, 16) + WavChunk("LIST", "INFOISFT" + LittleEndian32(3) + "ab\0") +
                 WavChunk("data", data)),
         2, 16, data},
        {"odd-sized chunk with its pad byte before data",
         WavRiff(WavPcmFormatChunk(1, 8000, 8) + WavChunk("junk", "abc") + WavChunk("data", data)), 1, 8,
         data},
        {"odd-sized data", BuildPcmWav(1, 8000, 8, odd), 1, 8, odd},
    };
    for (const GoodFile& f : files)
    {
        SCOPED_TRACE(f.m_szName);
        ASSERT_EQ(OpenBytes(f.m_bytes), RESULT_OK);
        const WAVEFORMATEX* format = m_wave.GetFormat();
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(format->nChannels, f.m_nChannels);
        EXPECT_EQ(format->wBitsPerSample, f.m_nBits);
        // Must be zero also for the 16-byte records, which hold no such field in the file.
        EXPECT_EQ(format->cbSize, 0);
        EXPECT_EQ(m_wave.GetSize(), f.m_data.size());
        // Reads of 333 bytes meet the end in both ways: 1000 bytes end with a short read of 1,
        // while 999 bytes are exactly three full reads and the end shows as a count of zero in the
        // fourth.
        EXPECT_EQ(ReadAll(333), f.m_data);
        m_wave.Close();
        // The format belongs to the open file, so the pointer taken above must not be used from
        // here on.
        EXPECT_EQ(m_wave.GetFormat(), nullptr);
    }
}

TEST_F(WaveFileTest, RefusesFilesWithoutUsableHeaderOrData)
{
    const std::string data = DataBytes(100);
    const std::string good = BuildPcmWav(1, 44100, 16, data);
    // Each entry spoils one thing in an otherwise usable file. The cut at 30 bytes leaves the
    // 12-byte RIFF header, the 8-byte chunk header and 10 of the 16 format bytes; the last entry
    // claims 40 extra bytes in a chunk that ends right after the count.
    const std::pair<const char*, std::string> files[] = {
        {"empty file", ""},
        {"garbage", std::string(64, '\x5A')},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"RIFF of another form", "RIFF" + good.substr(4, 4) + "AVI " + good.substr(12)},
        {"fmt of 14 bytes",
         WavRiff(WavChunk("fmt ", WavPcmFormatChunk(1, 44100, 16).substr(8, 14)) + WavChunk("data", data))},
        {"no fmt", WavRiff(WavChunk("data", data))},
        {"no data", WavRiff(WavPcmFormatChunk(1, 44100, 16))},
        {"empty data", WavRiff(WavPcmFormatChunk(1, 44100, 16) + WavChunk("data", ""))},
        {"data chunk claiming more than the file holds",
         WavRiff(WavPcmFormatChunk(1, 44100, 16) + WavChunk("data", data, 5000))},
        {"RIFF chunk claiming more than the file holds", WavRiff(WavPcmFormatChunk(1, 44100, 16), 100000)},
        {"cut inside fmt", good.substr(0, 30)},
        {"cut inside data", good.substr(0, good.size() - 10)},
        {"other format whose extra count passes its chunk",
         WavRiff(OtherFormatChunk(3, LittleEndian16(40)) + WavChunk("data", data))},
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.first);
        EXPECT_EQ(OpenBytes(f.second), RESULT_FAIL);
        // A refused open is followed by Close as well, so that the next entry starts from a closed
        // object.
        m_wave.Close();
    }
    EXPECT_EQ(m_wave.Open(m_dir.WideFile("missing.wav").c_str()), RESULT_FAIL);
}

TEST_F(WaveFileTest, OtherFormatsKeepTheirExtraBytes)
{
    const std::string data = DataBytes(64);
    // The chunk is 20 bytes long: 16 of fields, 2 for the count and the 2 extra bytes it
    // announces.
    ASSERT_EQ(OpenBytes(WavRiff(OtherFormatChunk(3, LittleEndian16(2) + "xy") + WavChunk("data", data))),
              RESULT_OK);
    const WAVEFORMATEX* format = m_wave.GetFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->wFormatTag, 3);
    ASSERT_EQ(format->cbSize, 2);
    // The extra bytes lie directly behind the structure in the same block, so they have to be read
    // before Close.
    const char* extra = reinterpret_cast<const char*>(format) + sizeof(WAVEFORMATEX);
    EXPECT_EQ(std::string(extra, 2), "xy");
    m_wave.Close();

    // A 16-byte record of another tag has no room for the count: no extra bytes, and the
    // following chunk is not read as part of the record.
    ASSERT_EQ(OpenBytes(WavRiff(OtherFormatChunk(3, "") + WavChunk("data", data))), RESULT_OK);
    EXPECT_EQ(m_wave.GetFormat()->cbSize, 0);
    EXPECT_EQ(ReadAll(64), data);
}

TEST_F(WaveFileTest, ReadCountsStopAtTheDataEndAndResetStartsAgain)
{
    const std::string data = DataBytes(1000);
    // The LIST chunk is appended to a finished image and so lies behind the data. A read of 4096
    // bytes would run into it if the reader went by the file's end instead of the data chunk's
    // size.
    ASSERT_EQ(OpenBytes(BuildPcmWav(1, 44100, 16, data) + WavChunk("LIST", "tail")), RESULT_OK);
    std::vector<char> buffer(4096);
    uint32_t count = 0;
    ASSERT_EQ(m_wave.Read(buffer.data(), 4096, &count), RESULT_OK);
    EXPECT_EQ(count, 1000u);
    EXPECT_EQ(std::string(buffer.data(), 1000), data);
    // A read at the end is a success with a count of zero, not a failure; ReadAll relies on this
    // to stop.
    ASSERT_EQ(m_wave.Read(buffer.data(), 4096, &count), RESULT_OK);
    EXPECT_EQ(count, 0u);

    // The position is at the data's end here, so getting the first 10 bytes again shows that the
    // reset goes back to the start of the data and not to the start of the file.
    ASSERT_EQ(m_wave.ResetFile(), RESULT_OK);
    ASSERT_EQ(m_wave.Read(buffer.data(), 10, &count), RESULT_OK);
    EXPECT_EQ(std::string(buffer.data(), count), data.substr(0, 10));

    EXPECT_EQ(m_wave.Read(nullptr, 10, &count), RESULT_FAIL);
    EXPECT_EQ(m_wave.Read(buffer.data(), 10, nullptr), RESULT_FAIL);
}

TEST_F(WaveFileTest, ReadsAcrossManyRefillsOfTheIOBuffer)
{
    // In reads of 3001 bytes this takes 16 full reads (48016 bytes) and a last one of 1985. The
    // odd read size keeps the reads from lining up with a buffer of even size, so some of them
    // have to span a refill.
    const std::string data = DataBytes(50001);
    ASSERT_EQ(OpenBytes(BuildPcmWav(1, 44100, 8, data)), RESULT_OK);
    EXPECT_EQ(ReadAll(3001), data);
}

TEST_F(WaveFileTest, MemoryModeHandsOutTheBlock)
{
    const std::string block = DataBytes(100);
    // The block is raw data without a header, which is why there is no format to ask for. It is
    // read in pieces of 30, 30, 30 and 10 bytes, and after the reset in one short read.
    ASSERT_EQ(m_wave.OpenFromMemory(block.data(), 100), RESULT_OK);
    EXPECT_EQ(m_wave.GetFormat(), nullptr);
    EXPECT_EQ(ReadAll(30), block);
    ASSERT_EQ(m_wave.ResetFile(), RESULT_OK);
    EXPECT_EQ(ReadAll(1000), block);

    // An object on which nothing was opened must refuse these calls.
    CWaveFile empty(nullptr);
    char byte = 0;
    EXPECT_EQ(empty.Read(&byte, 1, nullptr), RESULT_FAIL);
    EXPECT_EQ(empty.Reserved4(nullptr), RESULT_FAIL);
}
} // namespace
