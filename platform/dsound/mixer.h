#pragma once
// The software mixer: resamples PCM voices onto the stereo 44,100 Hz output
// with per-side gains and saturates the sum to 16 bits.
#include "platform/win32/win32_types.h"

#include <cstdint>

constexpr DWORD kMixRate = 44100;
constexpr DWORD kMixChannels = 2;
constexpr int32_t kUnityGain = 65536;

// What the mixer reads of one buffer. Shared with the audio thread: changed
// only with the device's mixer lock held.
struct MixVoice
{
    const uint8_t* pData = nullptr;
    DWORD nFrames = 0;
    WORD nChannels = 1;
    WORD nBits = 16;
    // Play position in frames, 32.32 fixed point.
    uint64_t nPosition = 0;
    DWORD nFrequency = kMixRate;
    int32_t nGainLeft = kUnityGain;
    int32_t nGainRight = kUnityGain;
    bool bPlaying = false;
    bool bLooping = false;
};

// Adds the next frames of a playing voice to the interleaved stereo sum and
// moves it on; a voice that is not looping stops at its end with position 0.
void MixVoiceInto(MixVoice& voice, int32_t* sum, DWORD frames);

// Clamps each sample of the sum to the 16-bit range.
void StoreSaturated(const int32_t* sum, int16_t* out, DWORD samples);

// Linear gain, 1.0 = kUnityGain, of an attenuation in hundredths of a decibel;
// DSBVOLUME_MIN and below are silence.
int32_t GainFromAttenuation(LONG hundredthsOfDecibel);

// Attenuation of each side for a volume, a pan (the side opposite the pan loses
// |pan|) and extra attenuations (3D placement).
void SideAttenuations(LONG volume, LONG pan, LONG extraLeft, LONG extraRight, LONG* left, LONG* right);
