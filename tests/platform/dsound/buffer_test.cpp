/*
 * Checks sound buffers sample by sample: a test fills a buffer with small known values, plays it
 * and asks the fixture's Mix for an exact number of frames, so the expected output can be written
 * out as a list. Locking, creation, controls, the primary buffer, loss and reference counts are
 * covered the same way, through return codes and the values handed back. The tests share the
 * fixture's device m_pDs and its list m_plistBuffers; secondary buffers created directly are added
 * to that list, while the primary buffer is released by hand. The last test takes over both and
 * does its own releasing.
 */
#include "tests/platform/dsound/sound_fixture.h"

#include <cstring>

namespace
{
// Frame i holds i + 1, so a sample names the frame it came from and a zero in the mix can only be
// silence.
std::vector<int16_t> Ramp(int16_t count)
{
    std::vector<int16_t> v;
    for (int16_t i = 0; i < count; ++i)
        v.push_back(static_cast<int16_t>(i + 1));
    return v;
}

// Copies through memcpy because the pointer comes from a lock and need not be typed or aligned as
// int16_t. An odd last byte is left alone, and a null pointer with zero bytes does nothing.
void FillWords(void* p, DWORD bytes, int16_t value)
{
    for (DWORD i = 0; i < bytes / 2; ++i)
        std::memcpy(static_cast<uint8_t*>(p) + 2 * i, &value, 2);
}
} // namespace

// Locks 16 bytes from offset 24 of a 32-byte buffer: 32 - 24 = 8 bytes remain before the end and
// the other 8 start again at offset 0.
TEST_F(SoundTest, LockPastTheEndComesInTwoParts)
{
    IDirectSoundBuffer* b = MakeBuffer16(Ramp(16)); // 32 bytes
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(b->Lock(24, 16, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 8u);
    EXPECT_EQ(n2, 8u);
    ASSERT_NE(p2, nullptr);
    // The parts show the buffer's bytes: frames 12..15, then 0..3.
    int16_t first = 0, second = 0;
    std::memcpy(&first, p1, 2);
    std::memcpy(&second, p2, 2);
    EXPECT_EQ(first, 13);
    EXPECT_EQ(second, 1);
    // The two parts get different values, so swapped parts would show in the mix.
    FillWords(p1, n1, -7);
    FillWords(p2, n2, 9);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);

    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    // The second part was the buffer's start, so the 9s play first; frames 4 to 11 keep their ramp
    // values 5 to 12, and the -7s close the buffer.
    EXPECT_EQ(LeftOf(Mix(16)), (std::vector<int16_t>{9, 9, 9, 9, 5, 6, 7, 8, 9, 10, 11, 12, -7, -7, -7, -7}));
}

TEST_F(SoundTest, LockFlagsAndLimits)
{
    IDirectSoundBuffer* b = MakeBuffer16(Ramp(16));
    void* p1 = nullptr;
    // The second pointer and size start as non-zero junk, so the whole-buffer lock below must
    // clear them itself to pass.
    void* p2 = reinterpret_cast<void*>(1);
    DWORD n1 = 0, n2 = 1;

    // Without a place for the second part the region ends at the end of the buffer.
    ASSERT_EQ(b->Lock(24, 16, &p1, &n1, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(n1, 8u);
    ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);

    // The flag overrides the byte count: zero bytes are accepted here but refused without it
    // further down.
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1, 32u);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(n2, 0u);
    ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);

    // From the write cursor: 10 ms ahead of the play cursor while playing (wrapped).
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Moves the play cursor off the start. 10 ms are 441 frames, which in a 16-frame buffer leaves
    // a remainder of 9, so the write cursor is 9 frames past the play cursor after wrapping.
    Mix(3);
    DWORD write = 0;
    ASSERT_EQ(b->GetCurrentPosition(nullptr, &write), DS_OK);
    // No Mix comes between reading the cursor and this lock, so both see the same position. The
    // offset argument is not used with this flag.
    ASSERT_EQ(b->Lock(0, 4, &p1, &n1, &p2, &n2, DSBLOCK_FROMWRITECURSOR), DS_OK);
    int16_t atWrite = 0;
    std::memcpy(&atWrite, p1, 2);
    // The cursor counts bytes. Offset 24, for example, is frame 12, and the ramp holds 13 there.
    EXPECT_EQ(atWrite, static_cast<int16_t>(write / 2 + 1));

    // A second lock while the first is held; unlocks match their own region.
    void* q1 = nullptr;
    DWORD m1 = 0;
    ASSERT_EQ(b->Lock(0, 2, &q1, &m1, nullptr, nullptr, 0), DS_OK);
    // A size that does not match and parts taken from two different locks are both refused, and
    // neither failure drops a lock: the correct unlock after them still succeeds. Repeating that
    // unlock fails, as the region is no longer held.
    EXPECT_EQ(b->Unlock(p1, n1 + 1, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Unlock(p1, n1, q1, 2), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    EXPECT_EQ(b->Unlock(p1, n1, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Unlock(q1, m1, nullptr, 0), DS_OK);

    struct Bad
    {
        DWORD offset;
        DWORD bytes;
    };
    // The buffer has 32 bytes, so offset 32 is the first one past the end. The other cases are an
    // empty region, one byte more than the buffer holds, and an offset well beyond it.
    for (const Bad& bad : {Bad{32, 2}, Bad{0, 0}, Bad{0, 33}, Bad{40, 2}})
        EXPECT_EQ(b->Lock(bad.offset, bad.bytes, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM)
            << bad.offset << " " << bad.bytes;
    EXPECT_EQ(b->Lock(0, 2, nullptr, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
}

// Goes through a table of descriptions, mostly with one fault each, and then through faults of the
// description structure and the other arguments.
TEST_F(SoundTest, CreateRefusesWhatCannotBeMixed)
{
    struct Case
    {
        const char* what;
        DWORD flags;
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT expected;
    };
    WAVEFORMATEX tag3 = PcmFormat(1, 44100, 16);
    tag3.wFormatTag = 3;
    // Stereo 16-bit frames take 4 bytes, so an alignment of 2 contradicts the other fields.
    WAVEFORMATEX badAlign = PcmFormat(2, 44100, 16);
    badAlign.nBlockAlign = 2;
    // The limits are tested one step outside: 99 and 200001 Hz, one byte below the smallest size
    // and one above the largest. The error code tells the kind of fault: BADFORMAT for the wave
    // format, INVALIDPARAM for sizes and flags, INVALIDCALL for asking for hardware. The last two
    // rows show that odd sizes are accepted.
    const Case cases[] = {
        {"float samples", kPlainControls, tag3, 64, DSERR_BADFORMAT},
        {"three channels", kPlainControls, PcmFormat(3, 44100, 16), 64, DSERR_BADFORMAT},
        {"24 bits", kPlainControls, PcmFormat(1, 44100, 24), 64, DSERR_BADFORMAT},
        {"block alignment", kPlainControls, badAlign, 64, DSERR_BADFORMAT},
        {"rate too low", kPlainControls, PcmFormat(1, 99, 16), 64, DSERR_BADFORMAT},
        {"rate too high", kPlainControls, PcmFormat(1, 200001, 16), 64, DSERR_BADFORMAT},
        {"too small", kPlainControls, PcmFormat(1, 44100, 16), DSBSIZE_MIN - 1, DSERR_INVALIDPARAM},
        {"too large", kPlainControls, PcmFormat(1, 44100, 16), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
        {"stereo 3D", DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME, PcmFormat(2, 44100, 16), 64, DSERR_INVALIDPARAM},
        {"3D with pan", DSBCAPS_CTRL3D | DSBCAPS_CTRLPAN, PcmFormat(1, 44100, 16), 64, DSERR_INVALIDPARAM},
        {"unknown flag", 0x80000000u, PcmFormat(1, 44100, 16), 64, DSERR_INVALIDPARAM},
        {"hardware", DSBCAPS_LOCHARDWARE, PcmFormat(1, 44100, 16), 64, DSERR_INVALIDCALL},
        {"8-bit at 8,000 Hz with hints", DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE, PcmFormat(1, 8000, 8), 5,
         DS_OK},
        {"16-bit odd size", DSBCAPS_GLOBALFOCUS, PcmFormat(1, 44100, 16), 7, DS_OK},
    };
    for (const Case& c : cases)
    {
        WAVEFORMATEX f = c.format;
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = c.flags;
        desc.dwBufferBytes = c.bytes;
        desc.lpwfxFormat = &f;
        // Starts as a non-null junk pointer, so a failed creation must null it to pass the check
        // below.
        IDirectSoundBuffer* b = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(m_pDs->CreateSoundBuffer(&desc, &b, nullptr), c.expected) << c.what;
        if (c.expected == DS_OK)
            m_plistBuffers.push_back(b);
        else
            EXPECT_EQ(b, nullptr) << c.what;
    }

    // The description itself.
    WAVEFORMATEX f = PcmFormat(1, 44100, 16);
    DSBUFFERDESC desc{};
    // 12 bytes is shorter than the structure. From here each fault is put right before the next is
    // made, so a refusal has one cause.
    desc.dwSize = 12;
    desc.dwBufferBytes = 64;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(m_pDs->CreateSoundBuffer(&desc, &b, nullptr), DSERR_INVALIDPARAM);
    desc.dwSize = sizeof(desc);
    desc.lpwfxFormat = nullptr;
    EXPECT_EQ(m_pDs->CreateSoundBuffer(&desc, &b, nullptr), DSERR_INVALIDPARAM);
    desc.lpwfxFormat = &f;
    EXPECT_EQ(m_pDs->CreateSoundBuffer(&desc, &b, reinterpret_cast<IUnknown*>(m_pDs)), DSERR_NOAGGREGATION);
    // A 3D algorithm is refused because the description does not ask for 3D control.
    desc.guid3DAlgorithm = DS3DALG_HRTF_FULL;
    EXPECT_EQ(m_pDs->CreateSoundBuffer(&desc, &b, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pDs->CreateSoundBuffer(nullptr, &b, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(SoundTest, OddSizedBuffersPlayWholeFramesOnly)
{
    // 7 bytes of 16-bit mono: three frames, the last byte never plays.
    IDirectSoundBuffer* b = MakeBuffer({1, 0, 2, 0, 3, 0, 0x7F}, PcmFormat(1, 44100, 16));
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // The loop wraps after 7 / 2 = 3 whole frames. Had the odd byte been read, the fourth sample
    // would have been 0x7F joined with the first byte 0x01, 0x017F or 383, instead of 1.
    EXPECT_EQ(LeftOf(Mix(5)), (std::vector<int16_t>{1, 2, 3, 1, 2}));
}

// Compares a buffer made without control flags, where even the getters fail, with one that has
// them, where only values out of range fail.
TEST_F(SoundTest, ControlsNeedTheirCapabilities)
{
    IDirectSoundBuffer* none = MakeBuffer16(Ramp(4), 1, 44100, 0);
    LONG value = 0;
    DWORD frequency = 0;
    EXPECT_EQ(none->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(none->GetVolume(&value), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(none->SetPan(100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(none->GetPan(&value), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(none->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(none->GetFrequency(&frequency), DSERR_CONTROLUNAVAIL);

    IDirectSoundBuffer* b = MakeBuffer16(Ramp(4));
    EXPECT_EQ(b->SetVolume(DSBVOLUME_MAX + 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(DSBVOLUME_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(DSBPAN_LEFT - 1), DSERR_INVALIDPARAM);
    // The first two arguments of Play are reserved and must be zero.
    EXPECT_EQ(b->Play(1, 0, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Play(0, 1, 0), DSERR_INVALIDPARAM);
    // The format of a secondary buffer is fixed when it is created; SetFormat belongs to the
    // primary buffer.
    EXPECT_EQ(b->SetFormat(nullptr), DSERR_INVALIDCALL);

    DSBCAPS caps{};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(b->GetCaps(&caps), DS_OK);
    // The caps report the software location in addition to the flags asked for, although the
    // creator did not name it.
    EXPECT_EQ(caps.dwFlags, kPlainControls | DSBCAPS_LOCSOFTWARE);
    EXPECT_EQ(caps.dwBufferBytes, 8u);

    WAVEFORMATEX f{};
    DWORD written = 0;
    // With a null format the call just reports the size needed. That is 18 bytes with the trailing
    // cbSize, so offering 16 is refused.
    ASSERT_EQ(b->GetFormat(nullptr, 0, &written), DS_OK);
    EXPECT_EQ(written, 18u);
    EXPECT_EQ(b->GetFormat(&f, 16, &written), DSERR_INVALIDPARAM);
    ASSERT_EQ(b->GetFormat(&f, sizeof(f), &written), DS_OK);
    EXPECT_EQ(f.nChannels, 1);
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(f.cbSize, 0);

    // Only the buffer interfaces a plain buffer has.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    IDirectSoundBuffer8* b8 = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&b8)), S_OK);
    // Both interfaces share one count: the query raised it to 2, and this release leaves the
    // reference the fixture's list stands for.
    EXPECT_EQ(b8->Release(), 1u);
}

// The primary buffer stands for the mixer's output, so its format can be read and confirmed but
// not changed, and its memory cannot be locked.
TEST_F(SoundTest, PrimaryBufferCarriesTheOutputFormat)
{
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(m_pDs->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);

    WAVEFORMATEX f = PcmFormat(2, 44100, 16);
    ASSERT_EQ(m_pDs->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    // The same call with the same format fails at normal level and succeeds at priority level, so
    // the cooperative level alone decides.
    EXPECT_EQ(primary->SetFormat(&f), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(m_pDs->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(primary->SetFormat(&f), DS_OK);
    WAVEFORMATEX other = PcmFormat(1, 22050, 8);
    EXPECT_EQ(primary->SetFormat(&other), DSERR_BADFORMAT);

    WAVEFORMATEX got{};
    ASSERT_EQ(primary->GetFormat(&got, sizeof(got), nullptr), DS_OK);
    EXPECT_EQ(got.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(got.nChannels, 2);
    EXPECT_EQ(got.nSamplesPerSec, 44100u);
    EXPECT_EQ(got.wBitsPerSample, 16);
    EXPECT_EQ(got.nBlockAlign, 4);
    // 44100 frames of 4 bytes each make 176400 bytes a second.
    EXPECT_EQ(got.nAvgBytesPerSec, 176400u);

    void* p = nullptr;
    DWORD n = 0;
    EXPECT_EQ(primary->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    void* listener = reinterpret_cast<void*>(1);
    EXPECT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &listener), E_NOINTERFACE);
    EXPECT_EQ(primary->QueryInterface(IID_IDirectSoundBuffer8, &listener), E_NOINTERFACE);
    // A count of zero shows that the refused queries above added no reference.
    EXPECT_EQ(primary->Release(), 0u);

    // A primary buffer takes no size, format or secondary controls.
    desc.dwBufferBytes = 64;
    EXPECT_EQ(m_pDs->CreateSoundBuffer(&desc, &primary, nullptr), DSERR_INVALIDPARAM);
    desc.dwBufferBytes = 0;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLFREQUENCY;
    EXPECT_EQ(m_pDs->CreateSoundBuffer(&desc, &primary, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pDs->SetCooperativeLevel(nullptr, 0), DSERR_INVALIDPARAM);
}

// Sets a simulated loss that makes the next two restores fail, then follows a buffer through loss,
// refusal and recovery.
TEST_F(SoundTest, LostBuffersRefuseToPlayUntilRestored)
{
    IDirectSoundBuffer* b = MakeBuffer16(Ramp(4));
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(DirectSoundSetBufferLossForTest(m_pDs, TRUE, 2), DS_OK);
    // An exact match: the buffer was looping, and loss clears the playing and looping bits too.
    EXPECT_EQ(Status(b), DSBSTATUS_BUFFERLOST);
    EXPECT_EQ(LeftOf(Mix(2)), (std::vector<int16_t>{0, 0}));
    void* p = nullptr;
    DWORD n = 0;
    EXPECT_EQ(b->Lock(0, 2, &p, &n, nullptr, nullptr, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Play(0, 0, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DSERR_BUFFERLOST);
    EXPECT_EQ(b->Restore(), DS_OK);
    // A restored buffer is stopped. It does not take up its earlier looping and has to be played
    // again.
    EXPECT_EQ(Status(b), 0u);
    EXPECT_EQ(b->Play(0, 0, 0), DS_OK);

    // Buffers made while loss is set start lost; later ones do not.
    WAVEFORMATEX f = PcmFormat(1, 44100, 16);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwBufferBytes = 8;
    desc.lpwfxFormat = &f;
    IDirectSoundBuffer* later = nullptr;
    ASSERT_EQ(m_pDs->CreateSoundBuffer(&desc, &later, nullptr), DS_OK);
    m_plistBuffers.push_back(later);
    EXPECT_EQ(Status(later), DSBSTATUS_BUFFERLOST);
    // Ending the loss affects buffers made from now on. The one that started lost stays lost until
    // it is restored itself, as the last check shows.
    ASSERT_EQ(DirectSoundSetBufferLossForTest(m_pDs, FALSE, 0), DS_OK);
    IDirectSoundBuffer* fine = nullptr;
    ASSERT_EQ(m_pDs->CreateSoundBuffer(&desc, &fine, nullptr), DS_OK);
    m_plistBuffers.push_back(fine);
    EXPECT_EQ(Status(fine), 0u);
    EXPECT_EQ(Status(later), DSBSTATUS_BUFFERLOST);
}

// The device's count is 2 at the start, one for the fixture and one for the buffer, which is why
// AddRef returns 3.
TEST_F(SoundTest, ObjectsKeepTheDeviceAliveUntilTheyAreReleased)
{
    IDirectSoundBuffer* b = MakeBuffer16(Ramp(4));
    // The test releases the buffer itself, so it must leave the fixture's list; m_pDs is set to
    // null below for the same reason.
    m_plistBuffers.clear();
    ASSERT_EQ(m_pDs->AddRef(), 3u);
    EXPECT_EQ(m_pDs->Release(), 2u);
    IDirectSound8* ds = m_pDs;
    m_pDs = nullptr;
    EXPECT_EQ(ds->Release(), 1u);
    // The buffer still works on the device it holds.
    EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
    // This also drops the last hold on the device, so the local ds must not be used afterwards.
    EXPECT_EQ(b->Release(), 0u);
}
