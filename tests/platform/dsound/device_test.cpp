/*
 * Opens devices through DirectSoundCreate8 itself, without the sound fixture, so playback runs on
 * its own thread and in real time. One test waits for a short buffer to finish; the other makes
 * creation fail in several ways and then checks that the default device still opens.
 */
#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_test.h"
#include "platform/win32/kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(SoundDevice, AudioThreadPlaysABufferToItsEnd)
{
    IDirectSound8* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    // A device that mixes on its own thread refuses to be mixed by hand.
    EXPECT_EQ(DirectSoundMixForTest(ds, nullptr, 0), DSERR_INVALIDCALL);

    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = 22050;
    f.wBitsPerSample = 8;
    f.nBlockAlign = 1;
    f.nAvgBytesPerSec = 22050;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = 2205; // 100 ms
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);

    DWORD status = DSBSTATUS_PLAYING;
    // Polls for at most 1000 * 10 ms = 10 s, far more than the 100 ms of sound, so a slow machine
    // passes and a stuck thread fails instead of hanging.
    for (int i = 0; i < 1000 && (status & DSBSTATUS_PLAYING) != 0; ++i)
    {
        Sleep(10);
        ASSERT_EQ(b->GetStatus(&status), DS_OK);
    }
    EXPECT_EQ(status, 0u);
    DWORD play = 1;
    ASSERT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
    // Reaching the end rewinds the play cursor to 0. The variable starts at 1 so that an unwritten
    // result would fail.
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(b->Release(), 0u);
    EXPECT_EQ(ds->Release(), 0u);
}

TEST(SoundDevice, CreateFailures)
{
    IDirectSound8* ds = reinterpret_cast<IDirectSound8*>(1);
    // An interface id is no device id, so no driver matches it.
    EXPECT_EQ(DirectSoundCreate8(&IID_IDirectSound8, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    EXPECT_EQ(DirectSoundCreate8(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);

    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the string getenv returned.
    const std::string saved = driver != nullptr ? driver : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ds = reinterpret_cast<IDirectSound8*>(1);
    EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    // Puts the variable back, or removes it if it was not set, before the default device is opened
    // below.
    if (driver != nullptr)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    // The default device by its id opens again.
    ASSERT_EQ(DirectSoundCreate8(&DSDEVID_DefaultPlayback, &ds, nullptr), DS_OK);
    void* object = nullptr;
    EXPECT_EQ(ds->QueryInterface(IID_IDirectSoundBuffer, &object), E_NOINTERFACE);
    ASSERT_EQ(ds->QueryInterface(IID_IDirectSound8, &object), S_OK);
    EXPECT_EQ(static_cast<IDirectSound8*>(object)->Release(), 1u);
    EXPECT_EQ(ds->Release(), 0u);
}
