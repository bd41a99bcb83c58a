#pragma once
// A device in manual mixing mode and helpers to make buffers of known samples.
#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

constexpr DWORD kPlainControls = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

WAVEFORMATEX PcmFormat(WORD channels, DWORD rate, WORD bits);

// Interleaved stereo output split by side.
std::vector<int16_t> LeftOf(const std::vector<int16_t>& stereo);
std::vector<int16_t> RightOf(const std::vector<int16_t>& stereo);

class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A secondary buffer holding the bytes, released at tear-down.
    IDirectSoundBuffer* MakeBuffer(const std::vector<uint8_t>& bytes, const WAVEFORMATEX& format,
                                   DWORD flags = kPlainControls, REFGUID algorithm = DS3DALG_DEFAULT);
    IDirectSoundBuffer* MakeBuffer16(const std::vector<int16_t>& samples, WORD channels = 1,
                                     DWORD rate = 44100, DWORD flags = kPlainControls,
                                     REFGUID algorithm = DS3DALG_DEFAULT);
    std::vector<int16_t> Mix(DWORD frames);
    DWORD Status(IDirectSoundBuffer* buffer);

    IDirectSound8* m_pDs = nullptr;
    std::vector<IDirectSoundBuffer*> m_plistBuffers;
};
