#pragma once
// A managed world whose audio module is a loaded DirectSound engine in manual
// mixing mode, with a data folder of its own for WAV files and tables.
#include "core/log.h"
#include "core/managed_world.h"
#include "platform/dsound/dsound_test.h"
#include "sound/sound_buffer_ds8.h"
#include "sound/sound_engine_ds8.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_managed_world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using CSoundTestWorld = CTestManagedWorld;

// Every Log call while alive.
class SoundLogCapture
{
public:
    struct Line
    {
        uint8_t m_bEnabled;
        std::u16string m_szLine;
    };
    SoundLogCapture();
    ~SoundLogCapture();
    static std::vector<Line>& Lines();
    // How many captured lines equal the text.
    static size_t Count(const std::u16string& line, uint8_t enabled);
};

// 16-bit mono samples as WAV data bytes.
std::string Samples16(const std::vector<int16_t>& samples);
// n samples of one value (a level that the mixer's gains scale exactly enough to read).
std::vector<int16_t> Constant(int16_t value, size_t n);
// 0, 1, 2, ... n - 1, times the step.
std::vector<int16_t> Ramp(size_t n, int16_t step = 1);

class SoundWorldTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the data folder (folders made as needed).
    void WriteData(const std::string& name, const std::string& bytes);
    // The data folder's path followed by the name.
    std::u16string DataPath(const std::string& name) const;
    // Interleaved stereo output of the next frames.
    std::vector<int16_t> Mix(uint32_t frames);
    // A sound made by the engine and loaded from a WAV file of the data folder.
    CSoundBufferDS8* LoadSound(const std::string& name, uint32_t kindFlags = 0, uint32_t stateFlags = 0);
    // The DirectSound volume of a sound's buffer, in hundredths of a decibel.
    static LONG DirectSoundVolume(CSoundBuffer* sound);

    TempDir m_dir;
    CSoundTestWorld* m_pWorld = nullptr;
    CWorldPrivate* m_pPrivate = nullptr;
    CSoundEngineDS8* m_pEngine = nullptr;
    IDirectSound8* m_pDevice = nullptr;
    SoundLogCapture m_log;
};
