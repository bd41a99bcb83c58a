/*
 * Turns voices into output in two stages: MixVoiceInto adds each voice to a 32-bit sum, and
 * StoreSaturated then clamps that sum to 16 bits. The caller must clear the sum first, since
 * voices are only added to it. The gains a voice carries come from SideAttenuations followed by
 * GainFromAttenuation.
 */
#include "platform/dsound/mixer.h"

#include <cmath>

namespace
{
constexpr LONG kSilence = -10000;

// One sample on the 16-bit scale.
int32_t SampleAt(const MixVoice& voice, DWORD frame, WORD channel)
{
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    if (voice.nBits == 8)
        return (static_cast<int32_t>(voice.pData[frame * voice.nChannels + channel]) - 128) * 256;
    // Built from single bytes, low byte first, so neither the data's alignment nor the machine's
    // byte order matters.
    const uint8_t* p = voice.pData + (static_cast<size_t>(frame) * voice.nChannels + channel) * 2;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t Interpolate(int32_t a, int32_t b, uint32_t fraction)
{
    // The product needs 64 bits. From 100 to 200 with fraction 0x80000000, one half, the result is
    // 150.
    return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * fraction) >> 32);
}

int32_t Scale(int32_t sample, int32_t gain)
{
    // Adding 32768 rounds to the nearest value: 3 at gain 32768 is 1.5 and becomes 2.
    return static_cast<int32_t>((static_cast<int64_t>(sample) * gain + 32768) >> 16);
}
} // namespace

void MixVoiceInto(MixVoice& voice, int32_t* sum, DWORD frames)
{
    if (!voice.bPlaying || voice.nFrames == 0 || voice.pData == nullptr)
        return;
    const uint64_t end = static_cast<uint64_t>(voice.nFrames) << 32;
    // Source frames per output frame in 32.32: 22050 Hz gives 0x80000000, half a frame.
    const uint64_t step = (static_cast<uint64_t>(voice.nFrequency) << 32) / kMixRate;
    // A mono voice feeds its one channel to both sides.
    const WORD right = voice.nChannels > 1 ? 1 : 0;
    // A position past the end would make SampleAt read outside the data.
    if (voice.nPosition >= end)
        voice.nPosition %= end;

    for (DWORD i = 0; i < frames; ++i)
    {
        const DWORD frame = static_cast<DWORD>(voice.nPosition >> 32);
        const uint32_t fraction = static_cast<uint32_t>(voice.nPosition);
        int32_t left = SampleAt(voice, frame, 0);
        int32_t rightSample = SampleAt(voice, frame, right);
        if (fraction != 0)
        {
            DWORD next = frame + 1;
            // Past the last frame a loop blends into its first frame, for a smooth join; otherwise
            // the last frame is held.
            if (next >= voice.nFrames)
                next = voice.bLooping ? 0 : frame;
            left = Interpolate(left, SampleAt(voice, next, 0), fraction);
            rightSample = Interpolate(rightSample, SampleAt(voice, next, right), fraction);
        }
        sum[2 * i] += Scale(left, voice.nGainLeft);
        sum[2 * i + 1] += Scale(rightSample, voice.nGainRight);

        voice.nPosition += step;
        if (voice.nPosition >= end)
        {
            if (!voice.bLooping)
            {
                voice.bPlaying = false;
                voice.nPosition = 0;
                return;
            }
            // A remainder, not one subtraction: a step can pass the end of a very short buffer
            // several times.
            voice.nPosition %= end;
        }
    }
}

void StoreSaturated(const int32_t* sum, int16_t* out, DWORD samples)
{
    for (DWORD i = 0; i < samples; ++i)
    {
        int32_t s = sum[i];
        if (s > 32767)
            s = 32767;
        else if (s < -32768)
            s = -32768;
        out[i] = static_cast<int16_t>(s);
    }
}

int32_t GainFromAttenuation(LONG hundredthsOfDecibel)
{
    if (hundredthsOfDecibel <= kSilence)
        return 0;
    if (hundredthsOfDecibel >= 0)
        return kUnityGain;
    // 2000 is 100 hundredths times the 20 of amplitude decibels: -600 gives 65536 * 10^-0.3,
    // rounded to 32846.
    return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, hundredthsOfDecibel / 2000.0)));
}

void SideAttenuations(LONG volume, LONG pan, LONG extraLeft, LONG extraRight, LONG* left, LONG* right)
{
    // Summed in 64 bits and floored at silence so that no sum wraps.
    int64_t l = static_cast<int64_t>(volume) + extraLeft + (pan > 0 ? -static_cast<int64_t>(pan) : 0);
    // With volume -600 and pan 1000, left is -1600 and right stays -600.
    int64_t r = static_cast<int64_t>(volume) + extraRight + (pan < 0 ? pan : 0);
    *left = static_cast<LONG>(l < kSilence ? kSilence : l);
    *right = static_cast<LONG>(r < kSilence ? kSilence : r);
}
