/*
 * Checks how 3D buffers are placed around a listener: direction becomes a difference between left
 * and right, distance lowers both, and deferred settings wait for a commit. The SpatialTest
 * fixture gets the listener from a primary buffer, and Make3D adds a sound buffer with its 3D
 * interface; both interfaces are kept in members and released at tear-down. A test sets parameters
 * on them, then ExpectGains plays the tone from its start and compares each side with the source
 * times a factor.
 */
#include "tests/platform/dsound/sound_fixture.h"

#include <cmath>

namespace
{
// The expected gains are at most 1, so no sample clips and a plain multiplication gives the
// result.
const std::vector<int16_t> kTone = {10000, -20000, 30000, 4000};
// Pan control is left out because DirectSound does not allow it together with DSBCAPS_CTRL3D.
constexpr DWORD k3DControls = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;

// Hundredths of a decibel to a linear factor; -1414 gives about 0.196.
double Gain(LONG hundredths)
{
    return std::pow(10.0, hundredths / 2000.0);
}
} // namespace

class SpatialTest : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        // The listener comes from a primary buffer with 3D control. Size and format stay zero, as
        // a primary buffer is not given them at creation.
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
        IDirectSoundBuffer* primary = nullptr;
        ASSERT_EQ(m_pDs->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
        ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&m_pListener)),
                  S_OK);
        // The listener outlives the buffer it came from.
        EXPECT_EQ(primary->Release(), 0u);
    }

    void TearDown() override
    {
        // Released before the base tear-down, which expects the device's last reference to go. It
        // is null in a test that never calls Make3D.
        if (m_p3D != nullptr)
            m_p3D->Release();
        if (m_pListener != nullptr)
        {
            EXPECT_EQ(m_pListener->Release(), 0u);
        }
        SoundTest::TearDown();
    }

    // The buffer itself belongs to the base fixture's list, while m_p3D is a reference held here.
    // A further call points m_p3D at the new buffer.
    IDirectSoundBuffer* Make3D()
    {
        IDirectSoundBuffer* b = MakeBuffer16(kTone, 1, 44100, k3DControls, DS3DALG_HRTF_FULL);
        if (m_p3D != nullptr)
            m_p3D->Release();
        // Cleared so that the pointer just released is not released again at tear-down if the
        // query fails.
        m_p3D = nullptr;
        EXPECT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&m_p3D)), S_OK);
        return b;
    }

    void ExpectGains(IDirectSoundBuffer* b, double left, double right)
    {
        // One buffer serves several checks, so each starts by rewinding it. Mixing exactly its
        // length then uses it up.
        ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        const std::vector<int16_t> out = Mix(static_cast<DWORD>(kTone.size()));
        const std::vector<int16_t> l = LeftOf(out);
        const std::vector<int16_t> r = RightOf(out);
        for (size_t i = 0; i < kTone.size(); ++i)
        {
            EXPECT_NEAR(l[i], kTone[i] * left, 1.0) << "left " << i;
            EXPECT_NEAR(r[i], kTone[i] * right, 1.0) << "right " << i;
        }
    }

    IDirectSound3DListener8* m_pListener = nullptr;
    IDirectSound3DBuffer8* m_p3D = nullptr;
};

TEST_F(SpatialTest, ListenerParametersRoundTrip)
{
    DS3DLISTENER p{};
    // dwSize is still 0 here, and the call has to refuse a structure whose size is not filled in.
    EXPECT_EQ(m_pListener->GetAllParameters(&p), DSERR_INVALIDPARAM);
    p.dwSize = sizeof(p);
    ASSERT_EQ(m_pListener->GetAllParameters(&p), DS_OK);
    EXPECT_EQ(p.flRolloffFactor, DS3D_DEFAULTROLLOFFFACTOR);
    EXPECT_EQ(p.flDopplerFactor, DS3D_DEFAULTDOPPLERFACTOR);
    EXPECT_EQ(p.vOrientFront.z, 1.0f);

    // Zero is a valid factor that switches the effect off, and it has to come back as 0 and not as
    // the default.
    p.flRolloffFactor = 0.0f;
    p.flDopplerFactor = 0.0f;
    ASSERT_EQ(m_pListener->SetAllParameters(&p, DS3D_IMMEDIATE), DS_OK);
    DS3DLISTENER back{};
    back.dwSize = sizeof(back);
    ASSERT_EQ(m_pListener->GetAllParameters(&back), DS_OK);
    EXPECT_EQ(back.flRolloffFactor, 0.0f);
    EXPECT_EQ(back.flDopplerFactor, 0.0f);

    D3DVALUE factor = -1;
    EXPECT_EQ(m_pListener->GetRolloffFactor(&factor), DS_OK);
    EXPECT_EQ(factor, 0.0f);
    // Refused are a factor above the maximum or below zero, a coordinate that is not a number, a
    // front vector without length and so without direction, and an apply flag that is neither
    // immediate nor deferred.
    EXPECT_EQ(m_pListener->SetRolloffFactor(DS3D_MAXROLLOFFFACTOR + 1, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pListener->SetDopplerFactor(-1, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pListener->SetPosition(NAN, 0, 0, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pListener->SetOrientation(0, 0, 0, 0, 1, 0, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_pListener->SetPosition(0, 0, 0, 7), DSERR_INVALIDPARAM);
}

TEST_F(SpatialTest, PlacementPansByDirectionAndAttenuatesByRolloff)
{
    struct Case
    {
        const char* what;
        DWORD mode;
        D3DVECTOR position;
        float rolloff;
        float maxDistance;
        D3DVECTOR listenerPosition;
        D3DVECTOR front;
        double left;
        double right;
    };
    const D3DVECTOR origin = {0, 0, 0};
    const D3DVECTOR ahead = {0, 0, 1};
    const float far = DS3D_DEFAULTMAXDISTANCE;
    // With rolloff 0 only direction counts, so x = -3 pans no harder than x = -1 would. The far
    // side drops by 2000 hundredths times the sideways part of the direction: (1, 0, 1) has 1 /
    // sqrt(2), about 0.707, hence -1414. With rolloff 1 and minimum distance 1 the gain is 1 /
    // distance: 5 away gives 0.2, and 8 away with a maximum of 2 is held at 0.5.
    const Case cases[] = {
        {"at the head", DS3DMODE_HEADRELATIVE, origin, 0, far, origin, ahead, 1, 1},
        {"right", DS3DMODE_HEADRELATIVE, {1, 0, 0}, 0, far, origin, ahead, Gain(-2000), 1},
        {"left", DS3DMODE_HEADRELATIVE, {-3, 0, 0}, 0, far, origin, ahead, 1, Gain(-2000)},
        {"half right", DS3DMODE_HEADRELATIVE, {1, 0, 1}, 0, far, origin, ahead, Gain(-1414), 1},
        {"ahead, no rolloff", DS3DMODE_HEADRELATIVE, {0, 0, 5}, 0, far, origin, ahead, 1, 1},
        {"ahead, rolloff 1", DS3DMODE_HEADRELATIVE, {0, 0, 5}, 1, far, origin, ahead, 0.2, 0.2},
        {"beyond max distance", DS3DMODE_HEADRELATIVE, {0, 0, 8}, 1, 2, origin, ahead, 0.5, 0.5},
        {"behind a moved listener", DS3DMODE_NORMAL, {10, 0, -4}, 0, far, {10, 0, 0}, ahead, 1, 1},
        {"listener turned round", DS3DMODE_NORMAL, {1, 0, 0}, 0, far, origin, {0, 0, -1}, 1, Gain(-2000)},
        {"3D disabled", DS3DMODE_DISABLE, {5, 0, 0}, 1, far, origin, ahead, 1, 1},
    };
    IDirectSoundBuffer* b = Make3D();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(m_pListener->SetRolloffFactor(c.rolloff, DS3D_IMMEDIATE), DS_OK);
        // In DS3DMODE_NORMAL the source is taken relative to the listener. (10, 0, -4) seen from
        // (10, 0, 0) is straight behind, so neither side drops; for a listener facing -z, a source
        // at +x is on the left.
        ASSERT_EQ(m_pListener->SetPosition(c.listenerPosition.x, c.listenerPosition.y, c.listenerPosition.z,
                                           DS3D_IMMEDIATE),
                  DS_OK);
        ASSERT_EQ(m_pListener->SetOrientation(c.front.x, c.front.y, c.front.z, 0, 1, 0, DS3D_IMMEDIATE),
                  DS_OK);
        DS3DBUFFER p{};
        p.dwSize = sizeof(p);
        // Read first, so that fields the case does not name keep their values when the whole
        // structure is set.
        ASSERT_EQ(m_p3D->GetAllParameters(&p), DS_OK);
        p.dwMode = c.mode;
        p.vPosition = c.position;
        p.flMinDistance = 1;
        p.flMaxDistance = c.maxDistance;
        ASSERT_EQ(m_p3D->SetAllParameters(&p, DS3D_IMMEDIATE), DS_OK);
        ExpectGains(b, c.left, c.right);
    }
}

TEST_F(SpatialTest, DeferredSettingsWaitForCommit)
{
    IDirectSoundBuffer* b = Make3D();
    ASSERT_EQ(m_p3D->SetMode(DS3DMODE_HEADRELATIVE, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(m_pListener->SetRolloffFactor(1, DS3D_DEFERRED), DS_OK);
    ASSERT_EQ(m_p3D->SetPosition(0, 0, 4, DS3D_DEFERRED), DS_OK);

    D3DVECTOR position{};
    ASSERT_EQ(m_p3D->GetPosition(&position), DS_OK);
    // The getter shows the deferred position at once, while the mix keeps full gain on both sides
    // until the commit.
    EXPECT_EQ(position.z, 4.0f);
    ExpectGains(b, 1, 1);

    ASSERT_EQ(m_pListener->CommitDeferredSettings(), DS_OK);
    // 4 away with rolloff 1 and the default minimum distance of 1 gives 1 / 4.
    ExpectGains(b, 0.25, 0.25);

    // Volume adds to the placement.
    ASSERT_EQ(b->SetVolume(-2000), DS_OK);
    // -2000 is a factor of 0.1, which turns 0.25 into 0.025.
    ExpectGains(b, 0.025, 0.025);
}

TEST_F(SpatialTest, BufferSettingsAreChecked)
{
    Make3D();
    DWORD mode = 9;
    ASSERT_EQ(m_p3D->GetMode(&mode), DS_OK);
    EXPECT_EQ(mode, DS3DMODE_NORMAL);
    // The modes are 0 to 2, so 3 is the first value past them.
    EXPECT_EQ(m_p3D->SetMode(3, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_p3D->SetMinDistance(0, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_p3D->SetMaxDistance(-1, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_p3D->SetVelocity(INFINITY, 0, 0, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
    EXPECT_EQ(m_p3D->SetPosition(1, 2, 3, 2), DSERR_INVALIDPARAM);
    ASSERT_EQ(m_p3D->SetMinDistance(2, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(m_p3D->SetMaxDistance(50, DS3D_IMMEDIATE), DS_OK);
    D3DVALUE minDistance = 0, maxDistance = 0;
    ASSERT_EQ(m_p3D->GetMinDistance(&minDistance), DS_OK);
    ASSERT_EQ(m_p3D->GetMaxDistance(&maxDistance), DS_OK);
    EXPECT_EQ(minDistance, 2.0f);
    EXPECT_EQ(maxDistance, 50.0f);
    DS3DBUFFER p{};
    // Four bytes short of the 64-byte structure, so the size does not match.
    p.dwSize = 60;
    EXPECT_EQ(m_p3D->GetAllParameters(&p), DSERR_INVALIDPARAM);
}
