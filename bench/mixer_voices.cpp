// The software mixer with 32 looping voices at once: 16-bit mono and stereo buffers at various rates,
// volumes and pans, mixed on demand one second of output (44,100 frames) per iteration.
// "cpu_per_audio_second" is the CPU time spent per second of audio.
#include "bench/require.h"
#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_test.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// The device opens SDL's audio; no real output is needed.
const int kDummyAudio = setenv("SDL_AUDIODRIVER", "dummy", 1);

constexpr int kVoices = 32;
constexpr DWORD kFramesPerIteration = 44100;
constexpr DWORD kControls = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// Half a second of a tone with some noise, little-endian 16-bit samples.
std::vector<uint8_t> ToneBytes(WORD channels, DWORD rate, double pitch, uint32_t seed)
{
    const DWORD frames = rate / 2;
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(frames) * channels * 2);
    for (DWORD i = 0; i < frames; ++i)
        for (WORD c = 0; c < channels; ++c)
        {
            seed = seed * 1664525u + 1013904223u;
            const double noise = static_cast<double>(static_cast<int32_t>(seed >> 16) - 32768) / 32768.0;
            const double value = std::sin(6.283185307179586 * pitch * (c + 1) * i / rate) * 0.8 + noise * 0.1;
            const uint16_t sample = static_cast<uint16_t>(static_cast<int16_t>(value * 20000.0));
            bytes.push_back(static_cast<uint8_t>(sample & 0xFF));
            bytes.push_back(static_cast<uint8_t>(sample >> 8));
        }
    return bytes;
}

IDirectSoundBuffer* MakeVoice(IDirectSound8* ds, WORD channels, DWORD rate, const std::vector<uint8_t>& bytes)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = kControls | DSBCAPS_STATIC;
    desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
    desc.lpwfxFormat = &format;
    desc.guid3DAlgorithm = DS3DALG_DEFAULT;
    IDirectSoundBuffer* buffer = nullptr;
    Require(ds->CreateSoundBuffer(&desc, &buffer, nullptr) == DS_OK && buffer != nullptr);
    void* data = nullptr;
    DWORD size = 0;
    Require(buffer->Lock(0, 0, &data, &size, nullptr, nullptr, DSBLOCK_ENTIREBUFFER) == DS_OK &&
            size == bytes.size());
    std::memcpy(data, bytes.data(), size);
    Require(buffer->Unlock(data, size, nullptr, 0) == DS_OK);
    return buffer;
}

void MixThirtyTwoVoices(benchmark::State& state)
{
    Require(kDummyAudio == 0);
    IDirectSound8* ds = nullptr;
    Require(DirectSoundCreate8(nullptr, &ds, nullptr) == DS_OK);
    Require(DirectSoundSetManualMixing(ds, TRUE) == DS_OK);
    Require(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY) == DS_OK);

    const DWORD rates[] = {11025, 22050, 32000, 44100, 48000, 8000, 16000, 24000};
    std::vector<IDirectSoundBuffer*> voices;
    for (int i = 0; i < kVoices; ++i)
    {
        const WORD channels = static_cast<WORD>(i % 2 == 0 ? 1 : 2);
        const DWORD rate = rates[i % 8];
        IDirectSoundBuffer* voice = MakeVoice(
            ds, channels, rate, ToneBytes(channels, rate, 110.0 + 37.0 * i, static_cast<uint32_t>(i)));
        // Played at a rate a little off the stored one, so that every voice resamples.
        Require(voice->SetFrequency(rate + static_cast<DWORD>(i * 97) % 3000) == DS_OK);
        Require(voice->SetVolume(-static_cast<LONG>(i * 60)) == DS_OK);
        Require(voice->SetPan(static_cast<LONG>((i % 7) - 3) * 1000) == DS_OK);
        Require(voice->Play(0, 0, DSBPLAY_LOOPING) == DS_OK);
        voices.push_back(voice);
    }

    std::vector<int16_t> out(kFramesPerIteration * 2);
    for (auto _ : state)
    {
        Require(DirectSoundMixForTest(ds, out.data(), kFramesPerIteration) == DS_OK);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // One second of audio per iteration; the inverted rate is CPU seconds per audio second.
    state.counters["cpu_per_audio_second"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kFramesPerIteration);

    for (IDirectSoundBuffer* voice : voices)
        voice->Release();
    ds->Release();
}
BENCHMARK(MixThirtyTwoVoices)->Unit(benchmark::kMillisecond);
} // namespace
