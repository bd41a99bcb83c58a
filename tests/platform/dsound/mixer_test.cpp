/*
 * Checks how playing buffers are mixed into 16-bit stereo output: level, pan, resampling, looping,
 * cursors, channel layout and clipping. Each test makes its buffers through the SoundTest fixture,
 * starts them with Play, then pulls an exact number of frames with Mix and compares the left and
 * right sides. Playback moves on by the frames that are mixed, so successive Mix calls in a test
 * continue from one another and their order matters. Cursor positions are in bytes, while Mix
 * counts output frames.
 */
#include "tests/platform/dsound/sound_fixture.h"

#include <cmath>

namespace
{
// Holds zero, both signs and both 16-bit extremes, so an unscaled pass has to be exact over the
// full range.
const std::vector<int16_t> kSamples = {0, 1000, -1000, 32767, -32768, 12345, -54, 7};

// Turns hundredths of a decibel into a linear factor: decibels / 20 is the power of ten, hence the
// 2000. Gain(-600) is about 0.501 and Gain(-2000) is 0.1.
double Gain(LONG hundredths)
{
    return std::pow(10.0, hundredths / 2000.0);
}

// Allows a difference of one unit per sample, so the mixer may round or truncate. The size check
// is fatal because the loop indexes actual by the length of source.
void ExpectScaled(const std::vector<int16_t>& actual, const std::vector<int16_t>& source, double gain)
{
    ASSERT_GE(actual.size(), source.size());
    for (size_t i = 0; i < source.size(); ++i)
        EXPECT_NEAR(actual[i], source[i] * gain, 1.0) << "sample " << i;
}
} // namespace

TEST_F(SoundTest, PlayedOnceGivesTheSamplesBackThenStops)
{
    IDirectSoundBuffer* b = MakeBuffer16(kSamples);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);

    // Three frames more than the buffer holds, so the mix runs over its end and the rest has to be
    // written as silence.
    const std::vector<int16_t> out = Mix(static_cast<DWORD>(kSamples.size()) + 3);
    std::vector<int16_t> expected = kSamples;
    expected.insert(expected.end(), {0, 0, 0});
    EXPECT_EQ(LeftOf(out), expected);
    EXPECT_EQ(RightOf(out), expected);

    // A natural end stops the buffer and puts its cursor back at the start.
    EXPECT_EQ(Status(b), 0u);
    // Starting from 1 shows that the call really stores both positions.
    DWORD play = 1, write = 1;
    ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
}

TEST_F(SoundTest, VolumeAndPanAttenuateInHundredthsOfADecibel)
{
    struct Case
    {
        LONG volume;
        LONG pan;
        double left;
        double right;
    };
    // Pan lowers the side it moves away from, and volume lowers both. With volume -1000 and pan
    // 1000 the left gets -1000 - 1000 = -2000, a factor of 0.1, and the right gets -1000. In the
    // last row the left adds up to -11000, below DSBVOLUME_MIN, and is expected as silence.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},
        {-600, 0, Gain(-600), Gain(-600)},
        {-2000, 0, 0.1, 0.1},
        {DSBVOLUME_MIN, 0, 0.0, 0.0},
        {0, DSBPAN_LEFT, 1.0, 0.0},
        {0, DSBPAN_RIGHT, 0.0, 1.0},
        {0, -600, 1.0, Gain(-600)},
        {-1000, 1000, Gain(-2000), Gain(-1000)},
        {-6000, 5000, 0.0, Gain(-6000)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        IDirectSoundBuffer* b = MakeBuffer16(kSamples);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        LONG volume = 1, pan = 1;
        EXPECT_EQ(b->GetVolume(&volume), DS_OK);
        EXPECT_EQ(b->GetPan(&pan), DS_OK);
        EXPECT_EQ(volume, c.volume);
        EXPECT_EQ(pan, c.pan);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        // Mixing the buffer's full length uses it up. Buffers of earlier cases live until
        // tear-down and would otherwise add to this output.
        const std::vector<int16_t> out = Mix(static_cast<DWORD>(kSamples.size()));
        ExpectScaled(LeftOf(out), kSamples, c.left);
        ExpectScaled(RightOf(out), kSamples, c.right);
    }
}

// The source position moves by frequency / 44100 frames for each output frame, and values in
// between are interpolated. At 33075 the step is 0.75, so the second output lies between 0 and
// 1000 at 750. At 88200 the step is 2, so the eight samples are used up after four outputs.
TEST_F(SoundTest, FrequencyResamplesLinearly)
{
    const std::vector<int16_t> ramp = {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000};
    struct Case
    {
        DWORD rate;
        DWORD frequency; // 0: leave the buffer's own
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        // A 22,050 Hz buffer plays each sample twice, the second time half-way to the next.
        {22050, 0, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500}},
        {44100, 22050, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500}},
        {44100, 88200, {0, 2000, 4000, 6000, 0, 0, 0, 0}},
        {22050, 44100, {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000}},
        {44100, 33075, {0, 750, 1500, 2250, 3000, 3750, 4500, 5250}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz played at " << c.frequency);
        IDirectSoundBuffer* b = MakeBuffer16(ramp, 1, c.rate);
        if (c.frequency != 0)
        {
            ASSERT_EQ(b->SetFrequency(c.frequency), DS_OK);
        }
        DWORD frequency = 0;
        EXPECT_EQ(b->GetFrequency(&frequency), DS_OK);
        EXPECT_EQ(frequency, c.frequency != 0 ? c.frequency : c.rate);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        EXPECT_EQ(LeftOf(Mix(8)), c.expected);
        // With a step below one the ramp is not finished after eight frames, and would go on
        // sounding in the next case.
        b->Stop();
    }
}

TEST_F(SoundTest, FrequencyOriginalAndRangeLimits)
{
    IDirectSoundBuffer* b = MakeBuffer16(kSamples, 1, 22050);
    // The buffer's own rate is not the usual 44,100 Hz, so DSBFREQUENCY_ORIGINAL has to bring back
    // the rate of its format and not a fixed one.
    ASSERT_EQ(b->SetFrequency(50000), DS_OK);
    ASSERT_EQ(b->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
    DWORD frequency = 0;
    ASSERT_EQ(b->GetFrequency(&frequency), DS_OK);
    EXPECT_EQ(frequency, 22050u);
    EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_MIN - 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_MAX + 1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(DSBFREQUENCY_MAX), DS_OK);
}

TEST_F(SoundTest, LoopingWrapsAndKeepsPlaying)
{
    IDirectSoundBuffer* b = MakeBuffer16({100, 200, 300});
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Seven frames over a loop of three are two rounds and one frame more. That leaves the cursor
    // at frame 1, which is byte 2 in 16-bit mono.
    EXPECT_EQ(LeftOf(Mix(7)), (std::vector<int16_t>{100, 200, 300, 100, 200, 300, 100}));
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    DWORD play = 0;
    ASSERT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play, 2u);

    // Play again without the flag: it goes on from where it is and ends.
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(LeftOf(Mix(3)), (std::vector<int16_t>{200, 300, 0}));
    EXPECT_EQ(Status(b), 0u);

    // Resampled, the loop point blends the last frame into the first; without
    // looping the last frame is held.
    IDirectSoundBuffer* slow = MakeBuffer16({100, 200, 300}, 1, 22050);
    ASSERT_EQ(slow->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // The sixth output lies at source position 2.5, midway between 300 and the wrapped 100, which
    // is 200. Without looping it is 300, and silence starts at position 3.0, the end of the
    // buffer.
    EXPECT_EQ(LeftOf(Mix(8)), (std::vector<int16_t>{100, 150, 200, 250, 300, 200, 100, 150}));
    // Eight half-steps have left the cursor at frame 1 of the second round, and Play does not
    // rewind.
    ASSERT_EQ(slow->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(slow->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(LeftOf(Mix(8)), (std::vector<int16_t>{100, 150, 200, 250, 300, 300, 0, 0}));
}

TEST_F(SoundTest, CursorsFollowTheMixedFrames)
{
    IDirectSoundBuffer* b = MakeBuffer16(std::vector<int16_t>(2000, 1), 2); // 1,000 stereo frames
    DWORD play = 1, write = 1;
    ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);

    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    Mix(100);
    ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 400u);
    // 10 ms of data ahead while playing.
    EXPECT_EQ(write, (100u + 441u) * 4u);
    Mix(600);
    ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 2800u);
    // The write cursor wraps with the loop: 700 + 441 = 1141 is frame 141, or byte 564.
    EXPECT_EQ(write, (700u + 441u - 1000u) * 4u);

    // Stopped, both rest where the play stopped; a new position is rounded to whole frames.
    ASSERT_EQ(b->Stop(), DS_OK);
    Mix(50);
    ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 2800u);
    EXPECT_EQ(write, 2800u);
    // Byte 1003 lies inside frame 250, which starts at byte 1000.
    ASSERT_EQ(b->SetCurrentPosition(1003), DS_OK);
    ASSERT_EQ(b->GetCurrentPosition(&play, nullptr), DS_OK);
    EXPECT_EQ(play, 1000u);
    // 4000 is the size of the buffer in bytes, so the last valid offset is 3999.
    EXPECT_EQ(b->SetCurrentPosition(4000), DSERR_INVALIDPARAM);
}

TEST_F(SoundTest, EightBitAndStereoSourcesReachTheirSides)
{
    // Stereo 8-bit: left 0x00, 0x80, 0xFF; right 0xFF, 0x80, 0x00.
    IDirectSoundBuffer* b = MakeBuffer({0x00, 0xFF, 0x80, 0x80, 0xFF, 0x00}, PcmFormat(2, 44100, 8));
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> out = Mix(3);
    // 8-bit samples are unsigned around 0x80 and are widened as (x - 128) * 256, so 0xFF gives 127
    // * 256 = 32512 and not 32767.
    EXPECT_EQ(LeftOf(out), (std::vector<int16_t>{-32768, 0, 32512}));
    EXPECT_EQ(RightOf(out), (std::vector<int16_t>{32512, 0, -32768}));

    // Hard left on a stereo buffer keeps only its left channel.
    IDirectSoundBuffer* s = MakeBuffer16({1000, 2000, 3000, 4000}, 2);
    ASSERT_EQ(s->SetPan(DSBPAN_LEFT), DS_OK);
    ASSERT_EQ(s->Play(0, 0, 0), DS_OK);
    const std::vector<int16_t> panned = Mix(2);
    EXPECT_EQ(LeftOf(panned), (std::vector<int16_t>{1000, 3000}));
    EXPECT_EQ(RightOf(panned), (std::vector<int16_t>{0, 0}));
}

// The buffers are added up before the sum is limited to 16 bits: 30000 + 30000 = 60000 becomes
// 32767, while 100 - 300 stays -200. Wrapping would turn 60000 into -5536.
TEST_F(SoundTest, LoudBuffersSaturate)
{
    IDirectSoundBuffer* a = MakeBuffer16({30000, -30000, 20000, 100});
    IDirectSoundBuffer* b = MakeBuffer16({30000, -30000, 20000, -300});
    ASSERT_EQ(a->Play(0, 0, 0), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(LeftOf(Mix(4)), (std::vector<int16_t>{32767, -32768, 32767, -200}));
}

// Frames mixed while the buffer is stopped do not use it up: two samples play, two frames pass in
// silence, and the next Play goes on with the third sample.
TEST_F(SoundTest, StoppedBuffersAreSilentAndResumeWhereTheyStopped)
{
    IDirectSoundBuffer* b = MakeBuffer16({1, 2, 3, 4, 5});
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(LeftOf(Mix(2)), (std::vector<int16_t>{1, 2}));
    ASSERT_EQ(b->Stop(), DS_OK);
    EXPECT_EQ(LeftOf(Mix(2)), (std::vector<int16_t>{0, 0}));
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(LeftOf(Mix(3)), (std::vector<int16_t>{3, 4, 5}));
}
