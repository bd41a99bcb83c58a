/*
 * Follows DirectSound sounds from a WAV file to mixed output. Tests write files of known samples,
 * load them and compare the buffer's bytes and settings, or the stereo samples that Mix returns,
 * with values worked out beforehand. Mixing also moves the play position, so it serves as the
 * clock: the number of frames mixed so far decides which sample comes next and whether a sound has
 * ended. Values that a sound converts for DirectSound, such as volume, pan and speed, are checked
 * on both sides of the conversion.
 */
#include "core/world_private.h"
#include "sound/sound_flags.h"
#include "sound/wave_file.h"
#include "tests/sound/sound_world.h"
#include "tools/file_writers/wav_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
using SoundBufferTest = SoundWorldTest;

// Mixed output alternates left and right, so the even indices are the left side and index n of the
// result is frame n.
std::vector<int16_t> LeftOf(const std::vector<int16_t>& stereo)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

// The bytes of a sound's buffer.
std::string BufferBytes(CSoundBufferDS8* sound)
{
    void* p = nullptr;
    DWORD n = 0;
    // Locking from offset 0 for the whole size cannot wrap round the end, so the second region is
    // not asked for. Unlock must get back the same pointer and length.
    EXPECT_EQ(sound->GetBuffer()->Lock(0, sound->GetBufferSize(), &p, &n, nullptr, nullptr, 0), DS_OK);
    std::string out(static_cast<const char*>(p), n);
    sound->GetBuffer()->Unlock(p, n, nullptr, 0);
    return out;
}

TEST_F(SoundBufferTest, LoadsTheWholeDataIntoOneBufferOfItsSize)
{
    const std::string data(1000, '\x30');
    WriteData("s.wav", BuildPcmWav(1, 22050, 8, data));
    CSoundBufferDS8* sound = LoadSound("s.wav");
    ASSERT_NE(sound->GetBuffer(), nullptr);
    EXPECT_EQ(sound->GetBufferSize(), 1000u);
    DSBCAPS caps{};
    // DirectSound checks the structure's size, so it has to be set before the call.
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(sound->GetBuffer()->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwBufferBytes, 1000u);
    EXPECT_EQ(BufferBytes(sound), data);
    EXPECT_EQ(sound->GetVolume(), 1.0f);
    EXPECT_EQ(sound->GetPan(), 0.0f);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundBufferTest, FillPadsShortDataWithTheFormatsSilenceOrRepeatsIt)
{
    WriteData("long8.wav", BuildPcmWav(1, 22050, 8, std::string(1000, '\x32')));
    WriteData("short8.wav", BuildPcmWav(1, 22050, 8, std::string(600, '\xC8')));
    CSoundBufferDS8* sound = LoadSound("long8.wav");
    CWaveFile wave(m_pPrivate);
    ASSERT_EQ(wave.Open(DataPath("short8.wav").c_str()), RESULT_OK);

    ASSERT_EQ(sound->FillBuffer(sound->GetBuffer(), false, &wave), RESULT_OK);
    // 600 bytes go into a buffer of 1000, leaving 400 to pad. Samples of 8 bits are unsigned, so
    // their silence is 0x80 and not 0.
    EXPECT_EQ(BufferBytes(sound), std::string(600, '\xC8') + std::string(400, '\x80'));
    // The wave was already read to its end by the fill before, so FillBuffer has to go back to the
    // start of the data itself.
    ASSERT_EQ(sound->FillBuffer(sound->GetBuffer(), true, &wave), RESULT_OK);
    EXPECT_EQ(BufferBytes(sound), std::string(1000, '\xC8'));
    wave.Close();

    WriteData("long16.wav", BuildPcmWav(1, 22050, 16, std::string(1000, '\x32')));
    WriteData("short16.wav", BuildPcmWav(1, 22050, 16, std::string(600, '\x11')));
    CSoundBufferDS8* sound16 = LoadSound("long16.wav");
    ASSERT_EQ(wave.Open(DataPath("short16.wav").c_str()), RESULT_OK);
    ASSERT_EQ(sound16->FillBuffer(sound16->GetBuffer(), false, &wave), RESULT_OK);
    // Samples of 16 bits are signed, so here silence is 0.
    EXPECT_EQ(BufferBytes(sound16), std::string(600, '\x11') + std::string(400, '\0'));
    wave.Close();
}

TEST_F(SoundBufferTest, VolumeMapsZeroToOneOntoMinusTwentyDecibelsToNone)
{
    WriteData("c.wav", BuildPcmWav(1, 44100, 16, Samples16(Constant(10000, 2000))));
    CSoundBufferDS8* sound = LoadSound("c.wav", 0, SOUND_STATE_LOOPING);
    sound->Play();
    struct Case
    {
        float m_fVolume;
        LONG m_nDirectSound;
        float m_fReadBack;
        int m_nMixed;
    };
    // The volume v becomes (v - 1) x 2000 hundredths of a decibel after v is held to 0 to 1. For
    // 0.25 that is -1500, or -15 dB, and 10000 is mixed as 10000 x 10^(-0.75) = 1778.
    const Case cases[] = {{1.0f, 0, 1.0f, 10000},  {0.5f, -1000, 0.5f, 3162},  {0.0f, -2000, 0.0f, 1000},
                          {1.7f, 0, 1.0f, 10000},  {-1.0f, -2000, 0.0f, 1000}, {0.25f, -1500, 0.25f, 1778},
                          {0.8f, -400, 0.8f, 6310}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_fVolume);
        sound->SetVolume(c.m_fVolume);
        EXPECT_EQ(DirectSoundVolume(sound), c.m_nDirectSound);
        EXPECT_FLOAT_EQ(sound->GetVolume(), c.m_fReadBack);
        const std::vector<int16_t> out = Mix(8);
        EXPECT_NEAR(out[0], c.m_nMixed, 2);
        EXPECT_NEAR(out[1], c.m_nMixed, 2);
    }

    // Play applies the volume read back again; it never creeps.
    for (const float v : {0.8f, 0.37f, 0.123f})
    {
        sound->SetVolume(v);
        // DirectSound keeps whole hundredths of a decibel, so a volume read back may be slightly
        // off. Converting it again has to land on the same step, or each Play would shift it a
        // little further.
        const LONG set = DirectSoundVolume(sound);
        for (int i = 0; i < 20; ++i)
            sound->Play();
        EXPECT_EQ(DirectSoundVolume(sound), set) << v;
    }
}

TEST_F(SoundBufferTest, PanAttenuatesTheOtherSideAndIsIgnoredBy3DSounds)
{
    WriteData("c.wav", BuildPcmWav(1, 44100, 16, Samples16(Constant(10000, 2000))));
    CSoundBufferDS8* sound = LoadSound("c.wav", 0, SOUND_STATE_LOOPING);
    sound->Play();

    // Held to -1 first, which is 100 dB off the right side: nothing of it is left in 16 bits.
    sound->SetPan(-3.0f);
    LONG pan = 0;
    ASSERT_EQ(sound->GetBuffer()->GetPan(&pan), DS_OK);
    EXPECT_EQ(pan, -10000);
    EXPECT_FLOAT_EQ(sound->GetPan(), -1.0f);
    std::vector<int16_t> out = Mix(4);
    EXPECT_NEAR(out[0], 10000, 2);
    EXPECT_EQ(out[1], 0);

    // 0.5 to the right: the left side loses 50 dB.
    sound->SetPan(0.5f);
    out = Mix(4);
    // 10000 x 10^(-2.5) is about 32.
    EXPECT_NEAR(out[0], 32, 2);
    EXPECT_NEAR(out[1], 10000, 2);

    // A plain sound takes the x of a 3D position as its pan.
    sound->Set3DPosition(0.25f, 9.0f, 9.0f);
    EXPECT_FLOAT_EQ(sound->GetPan(), 0.25f);

    CSoundBufferDS8* spatial = LoadSound("c.wav", SOUND_KIND_3D);
    ASSERT_NE(spatial->GetBuffer(), nullptr);
    spatial->SetPan(-3.0f);
    EXPECT_EQ(spatial->GetPan(), 0.0f);
    spatial->Set3DPosition(1.0f, 2.0f, 3.0f);
    void* object = nullptr;
    ASSERT_EQ(spatial->GetBuffer()->QueryInterface(IID_IDirectSound3DBuffer, &object), S_OK);
    IDirectSound3DBuffer* buffer3D = static_cast<IDirectSound3DBuffer*>(object);
    DS3DBUFFER parameters{};
    parameters.dwSize = sizeof(parameters);
    ASSERT_EQ(buffer3D->GetAllParameters(&parameters), DS_OK);
    // QueryInterface added a reference, which is given back once the parameters are read.
    buffer3D->Release();
    // Head-relative means that the position is measured from the listener, so (1, 2, 3) is stored
    // as given.
    EXPECT_EQ(parameters.dwMode, DS3DMODE_HEADRELATIVE);
    EXPECT_EQ(parameters.vPosition.x, 1.0f);
    EXPECT_EQ(parameters.vPosition.z, 3.0f);
}

TEST_F(SoundBufferTest, ThreeDSoundsAcceptOnlyMonoPcm)
{
    WriteData("stereo.wav", BuildPcmWav(2, 44100, 16, std::string(400, '\0')));
    // Created directly and loaded by hand, since the load is meant to fail. Afterwards the sound
    // must have neither a buffer nor a name.
    CSoundBuffer* sound = m_pEngine->CreateSound(SOUND_KIND_3D, 0);
    EXPECT_EQ(sound->LoadFromFile(DataPath("stereo.wav").c_str(), false), RESULT_FAIL);
    EXPECT_EQ(static_cast<CSoundBufferDS8*>(sound)->GetBuffer(), nullptr);
    EXPECT_EQ(sound->GetName(), nullptr);
}

TEST_F(SoundBufferTest, SpeedIsRelativeTo44100)
{
    WriteData("half.wav", BuildPcmWav(1, 22050, 16, Samples16(Constant(5000, 100))));
    CSoundBufferDS8* sound = LoadSound("half.wav");
    // 22050 / 44100 = 0.5.
    EXPECT_FLOAT_EQ(sound->GetSpeed(), 0.5f);
    sound->Play();
    Mix(150);
    EXPECT_TRUE(sound->IsPlaying()); // 100 frames at their own rate last 200 output frames

    sound->SetSpeed(1.0f);
    EXPECT_FLOAT_EQ(sound->GetSpeed(), 1.0f);
    sound->Play();
    Mix(150);
    // At 44100 the 100 frames last 100 output frames, so they end within the 150 mixed.
    EXPECT_FALSE(sound->IsPlaying());

    // Each speed from the original rate: kept to what the device plays before it becomes a frequency.
    struct Case
    {
        float m_fSpeed;
        DWORD m_nFrequency;
    };
    // A speed is multiplied by 44100: 0.75 gives 33075. Results above the device's limit are held
    // to it. Zero, negative values and NaN fall back to the file's own 22050.
    const Case cases[] = {
        {0.75f, 33075},
        {4.5f, 198450},
        {1.0e6f, DSBFREQUENCY_MAX},
        {1.0e30f, DSBFREQUENCY_MAX},
        {std::numeric_limits<float>::infinity(), DSBFREQUENCY_MAX},
        {0.0f, 22050},
        {-1.0e30f, 22050},
        {std::numeric_limits<float>::quiet_NaN(), 22050},
    };
    for (const Case& c : cases)
    {
        // Moves the frequency away from 22050 first, so a fallback to the original rate can't be
        // mistaken for a value left by the case before.
        sound->SetSpeed(1.0f);
        sound->SetSpeed(c.m_fSpeed);
        DWORD frequency = 0;
        ASSERT_EQ(sound->GetBuffer()->GetFrequency(&frequency), DS_OK);
        EXPECT_EQ(frequency, c.m_nFrequency) << c.m_fSpeed;
    }
}

TEST_F(SoundBufferTest, PlayStopPauseAndLoopMoveThroughTheSamples)
{
    // Sample n has the value 10n, so a mixed value tells the play position: 300 means frame 30.
    WriteData("ramp.wav", BuildPcmWav(1, 44100, 16, Samples16(Ramp(100, 10))));
    CSoundBufferDS8* sound = LoadSound("ramp.wav");

    sound->Play();
    std::vector<int16_t> out = LeftOf(Mix(150));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[99], 990);
    // One past the last frame: silence, as the sound doesn't loop.
    EXPECT_EQ(out[100], 0);
    EXPECT_FALSE(sound->IsPlaying());

    // Pause, Pause, Play resumes at the first pause.
    sound->Play();
    Mix(30);
    sound->Pause();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(LeftOf(Mix(10))[0], 0);
    // The sound is already stopped here. This second call must not replace the saved position,
    // which is still frame 30.
    sound->Pause();
    sound->Play();
    EXPECT_EQ(LeftOf(Mix(1))[0], 300);

    // Play while playing starts again from the beginning.
    Mix(20);
    sound->Play();
    EXPECT_EQ(LeftOf(Mix(1))[0], 0);

    // Looping switched on while playing goes on from where it is, past the end.
    Mix(49);
    sound->SetLoop(true);
    EXPECT_TRUE(sound->IsLooping());
    out = LeftOf(Mix(60));
    // One frame was mixed after the restart and 49 more since, so the sound stands at frame 50.
    // Fifty frames later it wraps to frame 0.
    EXPECT_EQ(out[0], 500);
    EXPECT_EQ(out[50], 0);
    EXPECT_TRUE(sound->IsPlaying());

    // Stop forgets a pause; the next Play starts at the beginning.
    sound->Pause();
    sound->Stop();
    sound->Play();
    EXPECT_EQ(LeftOf(Mix(1))[0], 0);
    // The position is in bytes: 80 bytes are 40 frames of 16 bits, hence 400.
    sound->SetPosition(80);
    EXPECT_EQ(LeftOf(Mix(1))[0], 400);
    sound->Rewind();
    EXPECT_EQ(LeftOf(Mix(1))[0], 0);
}

TEST_F(SoundBufferTest, LoadedSoundsLoopAsTheirStateSays)
{
    WriteData("ramp.wav", BuildPcmWav(1, 44100, 16, Samples16(Ramp(100, 10))));
    CSoundBufferDS8* sound = LoadSound("ramp.wav", 0, SOUND_STATE_LOOPING);
    EXPECT_TRUE(sound->IsLooping());
    sound->Play();
    const std::vector<int16_t> out = LeftOf(Mix(250));
    EXPECT_EQ(out[100], 0);
    // Frame 249 is the 50th frame of the third pass, sample 49.
    EXPECT_EQ(out[249], 490);
    EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(SoundBufferTest, LoadingAgainReleasesTheBufferPlayingBefore)
{
    WriteData("a.wav", BuildPcmWav(1, 44100, 16, Samples16(Constant(7000, 500))));
    WriteData("b.wav", BuildPcmWav(1, 44100, 16, Samples16(Constant(-3000, 300))));
    // Looping, so the silence after the next load can't come from this sound having run out.
    CSoundBufferDS8* sound = LoadSound("a.wav", 0, SOUND_STATE_LOOPING);
    sound->Play();
    EXPECT_NEAR(Mix(4)[0], 7000, 2);

    ASSERT_EQ(sound->LoadFromFile(DataPath("b.wav").c_str(), false), RESULT_OK);
    EXPECT_EQ(sound->GetBufferSize(), 600u);
    // The old buffer no longer sounds, and the new one waits for Play.
    EXPECT_EQ(Mix(4)[0], 0);
    sound->Play();
    EXPECT_NEAR(Mix(4)[0], -3000, 2);

    // A failed load leaves the sound unloaded and silent.
    EXPECT_EQ(sound->LoadFromFile(DataPath("missing.wav").c_str(), false), RESULT_FAIL);
    EXPECT_EQ(sound->GetBuffer(), nullptr);
    EXPECT_EQ(Mix(4)[0], 0);
}

TEST_F(SoundBufferTest, LostBuffersAreRestoredWithinTheBound)
{
    WriteData("c.wav", BuildPcmWav(1, 44100, 16, Samples16(Constant(6000, 400))));
    // The count is the number of restore attempts that fail before one works: here two fail and
    // the third succeeds.
    ASSERT_EQ(DirectSoundSetBufferLossForTest(m_pDevice, TRUE, 2), DS_OK);
    CSoundBufferDS8* restored = LoadSound("c.wav");
    // Switched off before playing, so only loading has to cope with the loss.
    ASSERT_EQ(DirectSoundSetBufferLossForTest(m_pDevice, FALSE, 0), DS_OK);
    restored->Play();
    EXPECT_NEAR(Mix(4)[0], 6000, 2);
    restored->Stop();

    // The last try within the bound still restores it.
    ASSERT_EQ(DirectSoundSetBufferLossForTest(m_pDevice, TRUE, CSoundBufferDS8::kRestoreTries - 1), DS_OK);
    CSoundBufferDS8* late = LoadSound("c.wav");
    ASSERT_EQ(DirectSoundSetBufferLossForTest(m_pDevice, FALSE, 0), DS_OK);
    late->Play();
    EXPECT_NEAR(Mix(4)[0], 6000, 2);
    late->Stop();

    // One that fails every try leaves the sound silent, and loading still succeeds. Loading gave up at the
    // bound: the next try is the one that would have restored it.
    ASSERT_EQ(DirectSoundSetBufferLossForTest(m_pDevice, TRUE, CSoundBufferDS8::kRestoreTries), DS_OK);
    CSoundBufferDS8* lost = LoadSound("c.wav");
    ASSERT_EQ(DirectSoundSetBufferLossForTest(m_pDevice, FALSE, 0), DS_OK);
    ASSERT_NE(lost->GetBuffer(), nullptr);
    lost->Play();
    EXPECT_FALSE(lost->IsPlaying());
    EXPECT_EQ(Mix(4)[0], 0);
    EXPECT_EQ(lost->GetBuffer()->Restore(), DS_OK);
}

TEST_F(SoundBufferTest, NamesFollowTheResourceNameOffset)
{
    WriteData("sounds/n.wav", BuildPcmWav(1, 44100, 16, std::string(8, '\0')));
    const std::u16string path = DataPath("sounds/n.wav");
    struct Case
    {
        int32_t m_nOffset;
        bool m_bKeepPath;
        std::u16string m_szName;
    };
    // The offset counts characters of the full path, so the data folder's length leaves just the
    // part below it.
    const size_t folder = std::u16string(m_pPrivate->m_szDataFolder).size();
    // An offset of -1 or one past the end gives the bare file name, and any other cuts that many
    // characters off the front. With -1, keeping the path gives it whole.
    const Case cases[] = {
        {-1, false, u"n.wav"},     {-1, true, path},
        {0, false, path},          {static_cast<int32_t>(folder), false, u"sounds/n.wav"},
        {100000, false, u"n.wav"},
    };
    CSoundBuffer* sound = m_pEngine->CreateSound(0, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_nOffset);
        m_pPrivate->m_nResourceNameOffset = c.m_nOffset;
        // The same sound is loaded again for each case, so a load must replace the earlier name.
        ASSERT_EQ(sound->LoadFromFile(path.c_str(), c.m_bKeepPath), RESULT_OK);
        ASSERT_NE(sound->GetName(), nullptr);
        EXPECT_EQ(std::u16string(sound->GetName()), c.m_szName);
    }
}

TEST_F(SoundBufferTest, SoundsWithoutBufferDoNothing)
{
    CSoundBufferDS8* sound = static_cast<CSoundBufferDS8*>(m_pEngine->CreateSound(0, 0));
    PackerRecord archive{};
    // sizeof of the literal includes its terminator, so the copied name ends properly.
    std::memcpy(archive.m_szEntryName, u"sounds/entry.wav", sizeof(u"sounds/entry.wav"));
    ASSERT_EQ(sound->LoadFromPacker(&archive), RESULT_OK);
    EXPECT_EQ(std::u16string(sound->GetName()), u"sounds/entry.wav");
    ASSERT_EQ(sound->LoadFromAddress(nullptr, 0, u"a/b/c.wav"), RESULT_OK);
    // An archive entry keeps its whole name, while a sound from memory keeps just the part after
    // the last slash.
    EXPECT_EQ(std::u16string(sound->GetName()), u"c.wav");

    EXPECT_EQ(sound->GetBuffer(), nullptr);
    EXPECT_EQ(sound->Play(), RESULT_OK);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->SetVolume(0.5f), RESULT_OK);
    // The volume set without a buffer is dropped, not remembered: the getters answer 0, though the
    // setters report success.
    EXPECT_EQ(sound->GetVolume(), 0.0f);
    EXPECT_EQ(sound->GetSpeed(), 0.0f);
    EXPECT_EQ(sound->GetPan(), 0.0f);
    EXPECT_EQ(sound->Pause(), RESULT_OK);
    EXPECT_EQ(sound->Stop(), RESULT_OK);
    EXPECT_EQ(sound->Reserved22(nullptr), RESULT_FAIL);
    EXPECT_EQ(Mix(4)[0], 0);
}
} // namespace
