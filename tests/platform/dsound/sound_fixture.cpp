/*
 * Sets up a DirectSound device that is mixed by hand, and supplies the buffers and output that the
 * tests compare. A test makes a buffer from known bytes or samples, plays it, and calls Mix for
 * interleaved stereo frames, which LeftOf and RightOf split. The fixture holds a reference to each
 * buffer it makes and gives these up before the device's own.
 */
#include "tests/platform/dsound/sound_fixture.h"

#include <cstring>

WAVEFORMATEX PcmFormat(WORD channels, DWORD rate, WORD bits)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    f.cbSize = 0;
    return f;
}

static std::vector<int16_t> Side(const std::vector<int16_t>& stereo, size_t side)
{
    std::vector<int16_t> out;
    for (size_t i = side; i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

std::vector<int16_t> LeftOf(const std::vector<int16_t>& stereo)
{
    return Side(stereo, 0);
}

std::vector<int16_t> RightOf(const std::vector<int16_t>& stereo)
{
    return Side(stereo, 1);
}

void SoundTest::SetUp()
{
    ASSERT_EQ(DirectSoundCreate8(nullptr, &m_pDs, nullptr), DS_OK);
    ASSERT_EQ(DirectSoundSetManualMixing(m_pDs, TRUE), DS_OK);
    ASSERT_EQ(m_pDs->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
}

void SoundTest::TearDown()
{
    for (IDirectSoundBuffer* b : m_plistBuffers)
        b->Release();
    // Null if creating the device failed. With the buffers gone, this has to be the last
    // reference, so the count must reach 0.
    if (m_pDs != nullptr)
    {
        EXPECT_EQ(m_pDs->Release(), 0u);
    }
}

IDirectSoundBuffer* SoundTest::MakeBuffer(const std::vector<uint8_t>& bytes, const WAVEFORMATEX& format,
                                          DWORD flags, REFGUID algorithm)
{
    WAVEFORMATEX f = format;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = flags;
    desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
    desc.lpwfxFormat = &f;
    desc.guid3DAlgorithm = algorithm;
    IDirectSoundBuffer* buffer = nullptr;
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and the caller gets null.
    EXPECT_EQ(m_pDs->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    if (buffer == nullptr)
        return nullptr;
    m_plistBuffers.push_back(buffer);
    void* p1 = nullptr;
    DWORD n1 = 0;
    // DSBLOCK_ENTIREBUFFER makes the offset and size irrelevant, and a range from the start does
    // not wrap, so no second piece is asked for.
    EXPECT_EQ(buffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1, bytes.size());
    std::memcpy(p1, bytes.data(), n1);
    EXPECT_EQ(buffer->Unlock(p1, n1, nullptr, 0), DS_OK);
    return buffer;
}

IDirectSoundBuffer* SoundTest::MakeBuffer16(const std::vector<int16_t>& samples, WORD channels, DWORD rate,
                                            DWORD flags, REFGUID algorithm)
{
    std::vector<uint8_t> bytes;
    for (int16_t s : samples)
    {
        // Low byte first: -2 is 0xFFFE as unsigned and is stored as FE FF.
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return MakeBuffer(bytes, PcmFormat(channels, rate, 16), flags, algorithm);
}

std::vector<int16_t> SoundTest::Mix(DWORD frames)
{
    // Two values per frame. The non-zero fill shows up frames the mixer left unwritten, which
    // zeros would pass off as silence.
    std::vector<int16_t> out(frames * 2, 0x5555);
    EXPECT_EQ(DirectSoundMixForTest(m_pDs, out.data(), frames), DS_OK);
    return out;
}

DWORD SoundTest::Status(IDirectSoundBuffer* buffer)
{
    DWORD status = 0xFFFFFFFFu;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    return status;
}
