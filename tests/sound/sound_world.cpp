/*
 * Builds and tears down the world that the sound tests run in, and supplies sample data, mixed
 * output and captured log lines. SetUp makes the world, points its storage at a temporary folder,
 * loads an engine and attaches it; TearDown undoes this with the engine first. Tests write WAV
 * files into that folder, load them through the engine and pull output with Mix.
 */
#include "tests/sound/sound_world.h"

#include "core/text.h"
#include "platform/win32/utf16.h"

SoundLogCapture::SoundLogCapture()
{
    // The list is static and outlives each capture, so lines from an earlier test would otherwise
    // be counted here.
    Lines().clear();
    SetLogObserver(
        [](const WCHAR*, uint8_t enabled, const WCHAR* line) {
            Lines().push_back({enabled, line});
        });
}

SoundLogCapture::~SoundLogCapture()
{
    SetLogObserver(nullptr);
}

std::vector<SoundLogCapture::Line>& SoundLogCapture::Lines()
{
    static std::vector<Line> lines;
    return lines;
}

size_t SoundLogCapture::Count(const std::u16string& line, uint8_t enabled)
{
    size_t n = 0;
    for (const Line& l : Lines())
        if (l.m_szLine == line && l.m_bEnabled == enabled)
            ++n;
    return n;
}

std::string Samples16(const std::vector<int16_t>& samples)
{
    std::string out;
    for (int16_t s : samples)
    {
        // Low byte first, as WAV data needs: 1000 is 0x03E8 and gives E8, 03. The unsigned cast
        // keeps the shift of a negative sample from dragging in sign bits.
        out += static_cast<char>(static_cast<uint16_t>(s) & 0xFF);
        out += static_cast<char>(static_cast<uint16_t>(s) >> 8);
    }
    return out;
}

std::vector<int16_t> Constant(int16_t value, size_t n)
{
    return std::vector<int16_t>(n, value);
}

std::vector<int16_t> Ramp(size_t n, int16_t step)
{
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(static_cast<int>(i) * step);
    return out;
}

void SoundWorldTest::SetUp()
{
    m_pWorld = new CSoundTestWorld();
    m_pPrivate = m_pWorld->m_pPrivate;
    ASSERT_NE(m_pPrivate, nullptr);
    // The slash matters because DataPath joins folder and name with nothing between them.
    const std::u16string folder = Utf8ToUtf16((m_dir.Path() + "/").c_str());
    m_pWorld->SetStorage(0x4000, u"Test", u"Test", folder.c_str(), -1);

    m_pEngine = new CSoundEngineDS8(m_pPrivate);
    ASSERT_EQ(m_pEngine->Load(nullptr), RESULT_OK);
    m_pWorld->m_pSoundEngine = m_pEngine;
    m_pDevice = m_pEngine->GetData().m_pDevice;
    ASSERT_EQ(DirectSoundSetManualMixing(m_pDevice, TRUE), DS_OK);
}

void SoundWorldTest::TearDown()
{
    // Null when a test has deleted the engine itself or SetUp stopped early; TearDown runs in both
    // cases.
    if (m_pEngine != nullptr)
    {
        EXPECT_EQ(m_pEngine->Release(), RESULT_OK);
        delete m_pEngine;
    }
    if (m_pWorld != nullptr)
    {
        m_pWorld->m_pSoundEngine = nullptr;
        delete m_pWorld;
    }
}

void SoundWorldTest::WriteData(const std::string& name, const std::string& bytes)
{
    m_dir.Write(name, bytes);
}

std::u16string SoundWorldTest::DataPath(const std::string& name) const
{
    return std::u16string(m_pPrivate->m_szDataFolder) + Utf8ToUtf16(name.c_str());
}

std::vector<int16_t> SoundWorldTest::Mix(uint32_t frames)
{
    // Each frame takes two samples, so frame k starts at index 2 * k. The non-zero fill keeps a
    // mixer that writes nothing from passing as silence.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0x5555);
    EXPECT_EQ(DirectSoundMixForTest(m_pDevice, out.data(), frames), DS_OK);
    return out;
}

CSoundBufferDS8* SoundWorldTest::LoadSound(const std::string& name, uint32_t kindFlags, uint32_t stateFlags)
{
    CSoundBufferDS8* sound = static_cast<CSoundBufferDS8*>(m_pEngine->CreateSound(kindFlags, stateFlags));
    // ASSERT macros return without a value and can't be used in this function, so the null check
    // is made by hand.
    EXPECT_NE(sound, nullptr);
    if (sound != nullptr)
    {
        EXPECT_EQ(sound->LoadFromFile(DataPath(name).c_str(), false), RESULT_OK);
    }
    return sound;
}

LONG SoundWorldTest::DirectSoundVolume(CSoundBuffer* sound)
{
    // DirectSound volumes are never above 0, so a returned 1 shows that no volume was read.
    LONG volume = 1;
    IDirectSoundBuffer* buffer = static_cast<CSoundBufferDS8*>(sound)->GetBuffer();
    EXPECT_NE(buffer, nullptr);
    if (buffer != nullptr)
    {
        EXPECT_EQ(buffer->GetVolume(&volume), DS_OK);
    }
    return volume;
}
