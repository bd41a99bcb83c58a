/*
 * Plays one WAV file from a DirectSound buffer that holds all of its samples. LoadFromFile drops
 * the former sound, reads the format, creates the buffer, fills it and, for 3D sounds, fetches the
 * 3D interface; any failure goes through FailLoad, which leaves the object empty. The setters do
 * nothing successfully while no buffer is loaded. The looping flag lives in m_nStateFlags and
 * survives a load, while pan and volume are reset by it. Play, Stop and Pause share
 * m_nPausePosition, which says where the next Play starts.
 */
#include "sound/sound_buffer_ds8.h"

#include "core/world_private.h"
#include "platform/win32/kernel.h"
#include "sound/sound_engine_ds8.h"
#include "sound/sound_flags.h"
#include "sound/wave_file.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr DWORD kPlainFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
// DirectSound does not allow pan control together with 3D control, so 3D sounds go without it.
constexpr DWORD k3DFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;
constexpr float kReferenceRate = 44100.0f;
constexpr double kPanScale = 10000.0;
// DirectSound counts in hundredths of a decibel, so 2000 is 20 dB: volume 0 is very quiet but not
// the device's silence.
constexpr double kVolumeScale = 2000.0;
constexpr DWORD kRestoreSleepMs = 10;

// Float rounding left in a product, below what a cut to a whole number may see.
constexpr double kRoundingNoise = 1.0e-3;

// v within [lo, hi]; NaN counts as lo.
template <typename T> T Clamp(T v, T lo, T hi)
{
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : v;
}

// The value cut to a whole number, float noise aside: (1 - 0.8f) x -2000 is -400, not -399,
// and a volume read back and set again (as Play does) never creeps.
double CutToWhole(double value)
{
    return std::trunc(value + (value < 0.0 ? -kRoundingNoise : kRoundingNoise));
}
} // namespace

CSoundBufferDS8::CSoundBufferDS8(CWorldPrivate* privateBlock, uint32_t kindFlags, uint32_t stateFlags)
    : CSoundBuffer(privateBlock, kindFlags, stateFlags), m_apBuffers{}, m_nBufferSize(0),
      m_p3DBuffer(nullptr), m_3DParameters{}, m_nApplyMode(0), m_nPausePosition(kNoPausePosition)
{
}

// Releases no DirectSound object, so Release must have run before.
CSoundBufferDS8::~CSoundBufferDS8() = default;

IDirectSound8* CSoundBufferDS8::Device() const
{
    if (m_pPrivate == nullptr || m_pPrivate->m_pSoundData == nullptr)
        return nullptr;
    return static_cast<const SoundEngineDS8Data*>(m_pPrivate->m_pSoundData)->m_pDevice;
}

ResultCode CSoundBufferDS8::Release()
{
    // The 3D interface belongs to the first buffer, so it is given up before the buffers are.
    if (m_p3DBuffer != nullptr)
    {
        m_p3DBuffer->Release();
        m_p3DBuffer = nullptr;
    }
    for (uint32_t i = 0; i < kBufferCount; ++i)
        ReleaseBuffer(i);
    m_nBufferSize = 0;
    m_nPausePosition = kNoPausePosition;
    return CSoundBuffer::Release();
}

ResultCode CSoundBufferDS8::Play()
{
    IDirectSoundBuffer* buffer = GetBuffer();
    if (buffer == nullptr)
        return RESULT_OK;
    // Goes on from a recorded pause, otherwise from the start, whatever position the buffer had.
    buffer->SetCurrentPosition(m_nPausePosition != kNoPausePosition ? m_nPausePosition : 0);
    SetVolume(GetVolume());
    buffer->Play(0, 0, (m_nStateFlags & SOUND_STATE_LOOPING) != 0 ? DSBPLAY_LOOPING : 0);
    m_nPausePosition = kNoPausePosition;
    return RESULT_OK;
}

ResultCode CSoundBufferDS8::Stop()
{
    IDirectSoundBuffer* buffer = GetBuffer();
    if (buffer == nullptr)
        return RESULT_OK;
    buffer->Stop();
    // Forgetting the pause makes the next Play begin at 0.
    m_nPausePosition = kNoPausePosition;
    return RESULT_OK;
}

ResultCode CSoundBufferDS8::Pause()
{
    IDirectSoundBuffer* buffer = GetBuffer();
    // A second Pause must not overwrite the position recorded by the first.
    if (buffer == nullptr || m_nPausePosition != kNoPausePosition)
        return RESULT_OK;
    DWORD position = 0;
    if (FAILED(buffer->GetCurrentPosition(&position, nullptr)))
        position = 0;
    m_nPausePosition = position;
    buffer->Stop();
    return RESULT_OK;
}

float CSoundBufferDS8::GetSpeed()
{
    DWORD frequency = 0;
    if (GetBuffer() == nullptr || FAILED(GetBuffer()->GetFrequency(&frequency)))
        return 0.0f;
    // A buffer at 22,050 Hz reads as 0.5.
    return static_cast<float>(frequency) / kReferenceRate;
}

ResultCode CSoundBufferDS8::SetSpeed(float speed)
{
    if (GetBuffer() == nullptr)
        return RESULT_OK;
    // Cut to a whole number and kept to what the device plays before it becomes one: below 0 and NaN
    // give 0, the file's own rate; beyond the fastest rate, the fastest.
    const double frequency = Clamp(CutToWhole(static_cast<double>(speed) * kReferenceRate), 0.0,
                                   static_cast<double>(DSBFREQUENCY_MAX));
    GetBuffer()->SetFrequency(static_cast<DWORD>(frequency));
    return RESULT_OK;
}

float CSoundBufferDS8::GetPan()
{
    LONG pan = 0;
    if (Is3D() || GetBuffer() == nullptr || FAILED(GetBuffer()->GetPan(&pan)))
        return 0.0f;
    return static_cast<float>(pan / kPanScale);
}

ResultCode CSoundBufferDS8::SetPan(float pan)
{
    if (Is3D() || GetBuffer() == nullptr)
        return RESULT_OK;
    // 0.25 becomes 2500, which makes the left channel 25 dB quieter; the right one keeps its
    // level.
    GetBuffer()->SetPan(
        static_cast<LONG>(CutToWhole(static_cast<double>(Clamp(pan, -1.0f, 1.0f)) * kPanScale)));
    return RESULT_OK;
}

float CSoundBufferDS8::GetVolume()
{
    LONG volume = 0;
    if (GetBuffer() == nullptr || FAILED(GetBuffer()->GetVolume(&volume)))
        return 0.0f;
    // Undoes SetVolume: -400 reads as 1 - 0.2 = 0.8.
    return static_cast<float>(1.0 + volume / kVolumeScale);
}

ResultCode CSoundBufferDS8::SetVolume(float volume)
{
    if (GetBuffer() == nullptr)
        return RESULT_OK;
    const float v = Clamp(volume, 0.0f, 1.0f);
    GetBuffer()->SetVolume(static_cast<LONG>(CutToWhole((1.0 - static_cast<double>(v)) * -kVolumeScale)));
    return RESULT_OK;
}

bool CSoundBufferDS8::IsLooping()
{
    return (m_nStateFlags & SOUND_STATE_LOOPING) != 0;
}

ResultCode CSoundBufferDS8::SetLoop(bool looping)
{
    if (looping)
        m_nStateFlags |= SOUND_STATE_LOOPING;
    else
        m_nStateFlags &= ~SOUND_STATE_LOOPING;
    // DirectSound takes the loop mode only from a Play call, so a running sound is played again,
    // which changes the mode without moving its position. A sound at rest gets it at its next
    // Play.
    if (IsPlaying())
        GetBuffer()->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
    return RESULT_OK;
}

bool CSoundBufferDS8::IsPlaying()
{
    DWORD status = 0;
    if (GetBuffer() == nullptr || FAILED(GetBuffer()->GetStatus(&status)))
        return false;
    return (status & DSBSTATUS_PLAYING) != 0;
}

// Moves a running sound. On a stopped one the next Play starts at 0 again, unless Pause records
// the new position in between.
ResultCode CSoundBufferDS8::SetPosition(uint32_t byteOffset)
{
    if (GetBuffer() != nullptr)
        GetBuffer()->SetCurrentPosition(byteOffset);
    return RESULT_OK;
}

ResultCode CSoundBufferDS8::Rewind()
{
    return SetPosition(0);
}

ResultCode CSoundBufferDS8::Set3DPosition(float x, float y, float z)
{
    // A flat sound takes x as its pan, cut to -1 to 1, and ignores y and z.
    if (!Is3D())
        return SetPan(x);
    if (m_p3DBuffer == nullptr)
        return RESULT_OK;
    m_3DParameters.vPosition = D3DVECTOR{x, y, z};
    // The whole parameter block is sent, so the velocity and mode stored in it since the load are
    // kept.
    m_p3DBuffer->SetAllParameters(&m_3DParameters, m_nApplyMode);
    return RESULT_OK;
}

ResultCode CSoundBufferDS8::Set3DVelocity(float x, float y, float z)
{
    if (!Is3D() || m_p3DBuffer == nullptr)
        return RESULT_OK;
    m_3DParameters.vVelocity = D3DVECTOR{x, y, z};
    m_p3DBuffer->SetAllParameters(&m_3DParameters, m_nApplyMode);
    return RESULT_OK;
}

ResultCode CSoundBufferDS8::LoadFromFile(const WCHAR* path, bool keepPath)
{
    // The whole release: a sound loaded before must not go on playing unreachable.
    if (Failed(Release()))
        return RESULT_FAIL;
    // Records the name before anything is opened; FailLoad clears it again, so a name stands only
    // for a loaded sound.
    CSoundBuffer::LoadFromFile(path, keepPath);

    DSBUFFERDESC desc{};
    desc.dwSize = DSBUFFERDESC_SIZE32;
    desc.dwFlags = Is3D() ? k3DFlags : kPlainFlags;
    // A buffer without 3D control must name the default algorithm.
    desc.guid3DAlgorithm = Is3D() ? DS3DALG_HRTF_FULL : DS3DALG_DEFAULT;

    CWaveFile wave(m_pPrivate);
    if (Failed(wave.Open(path)) || wave.GetFormat() == nullptr)
        return FailLoad(&wave);
    WAVEFORMATEX* format = const_cast<WAVEFORMATEX*>(wave.GetFormat());
    // DirectSound places only a single channel in space, so a stereo file fails as a 3D sound.
    if (Is3D() && (format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels != 1))
        return FailLoad(&wave);

    IDirectSound8* device = Device();
    // FillBuffer locks m_nBufferSize bytes, so the size is set before it runs. The format belongs
    // to the wave, which therefore stays open until the buffer is made.
    m_nBufferSize = wave.GetSize();
    desc.dwBufferBytes = m_nBufferSize;
    desc.lpwfxFormat = format;
    if (device == nullptr || FAILED(device->CreateSoundBuffer(&desc, &m_apBuffers[0], nullptr)))
    {
        m_apBuffers[0] = nullptr;
        return FailLoad(&wave);
    }

    FillBuffer(m_apBuffers[0], false, &wave);
    m_apBuffers[0]->SetCurrentPosition(0);

    if (Is3D())
    {
        if (Failed(Get3DBuffer(0, &m_p3DBuffer)))
            return FailLoad(&wave);
        // GetAllParameters needs the size filled in. Reading the block first keeps the device's
        // defaults for what is not changed here.
        m_3DParameters.dwSize = sizeof(DS3DBUFFER);
        m_p3DBuffer->GetAllParameters(&m_3DParameters);
        // Positions count from the listener's head, so moving the listener does not shift the
        // sound.
        m_3DParameters.dwMode = DS3DMODE_HEADRELATIVE;
        m_p3DBuffer->SetAllParameters(&m_3DParameters, m_nApplyMode);
    }

    wave.Close();
    // A volume or pan set before the load is lost here; callers set it again, as
    // CMusicManager::LoadMusicFile does.
    SetPan(0.0f);
    SetVolume(1.0f);
    return RESULT_OK;
}

ResultCode CSoundBufferDS8::FailLoad(CWaveFile* wave)
{
    wave->Close();
    Release();
    return RESULT_FAIL;
}

ResultCode CSoundBufferDS8::Get3DBuffer(uint32_t bufferNumber, IDirectSound3DBuffer** buffer)
{
    if (bufferNumber >= kBufferCount || m_apBuffers[bufferNumber] == nullptr || buffer == nullptr)
        return RESULT_FAIL;
    void* object = nullptr;
    // QueryInterface adds a reference, which the caller owns; Release gives it up through
    // m_p3DBuffer.
    if (FAILED(m_apBuffers[bufferNumber]->QueryInterface(IID_IDirectSound3DBuffer, &object)) ||
        object == nullptr)
        return RESULT_FAIL;
    *buffer = static_cast<IDirectSound3DBuffer*>(object);
    return RESULT_OK;
}

ResultCode CSoundBufferDS8::ReleaseBuffer(uint32_t bufferNumber)
{
    if (bufferNumber >= kBufferCount)
        return RESULT_FAIL;
    if (m_apBuffers[bufferNumber] != nullptr)
    {
        m_apBuffers[bufferNumber]->Release();
        m_apBuffers[bufferNumber] = nullptr;
    }
    return RESULT_OK;
}

// Succeeds at once for a buffer that is not lost. restored becomes true only after a real restore,
// when the memory is back but its samples must be written again.
ResultCode CSoundBufferDS8::RestoreBuffer(IDirectSoundBuffer* buffer, bool* restored)
{
    if (restored != nullptr)
        *restored = false;
    DWORD status = 0;
    if (buffer == nullptr || FAILED(buffer->GetStatus(&status)))
        return RESULT_FAIL;
    if ((status & DSBSTATUS_BUFFERLOST) == 0)
        return RESULT_OK;
    for (uint32_t tries = 0; tries < kRestoreTries; ++tries)
    {
        const HRESULT hr = buffer->Restore();
        if (SUCCEEDED(hr))
        {
            if (restored != nullptr)
                *restored = true;
            return RESULT_OK;
        }
        // Waits only while the device still reports the loss; other errors are tried again at
        // once, up to kRestoreTries.
        if (hr == DSERR_BUFFERLOST)
            Sleep(kRestoreSleepMs);
    }
    return RESULT_FAIL;
}

ResultCode CSoundBufferDS8::FillBuffer(IDirectSoundBuffer* buffer, bool repeat, CWaveFile* wave)
{
    if (Failed(RestoreBuffer(buffer, nullptr)))
        return RESULT_FAIL;
    void* area = nullptr;
    DWORD length = 0;
    // Locking from offset 0 never wraps round the end, so the second area is not asked for.
    if (FAILED(buffer->Lock(0, m_nBufferSize, &area, &length, nullptr, nullptr, 0)))
        return RESULT_FAIL;

    uint8_t* bytes = static_cast<uint8_t*>(area);
    const WAVEFORMATEX* format = wave->GetFormat();
    // 8-bit samples are unsigned with their middle at 128; wider ones are signed around 0.
    const uint8_t silence = (format != nullptr && format->wBitsPerSample == 8) ? 128 : 0;
    uint32_t filled = 0;
    if (!Failed(wave->ResetFile()))
    {
        uint32_t read = 0;
        // A failed read counts as no bytes, so the padding below overwrites the whole area with
        // silence.
        if (Failed(wave->Read(bytes, length, &read)))
            read = 0;
        filled = read;
        // Repeating stops, and pads with silence, when a pass brings nothing.
        while (repeat && filled != 0 && filled < length)
        {
            read = 0;
            if (Failed(wave->ResetFile()) || Failed(wave->Read(bytes + filled, length - filled, &read)) ||
                read == 0)
                break;
            // With repeat, a 400-byte file in a 1000-byte buffer fills 400, 800, then 1000, the
            // last pass reading only 200 bytes.
            filled += read;
        }
    }
    if (filled < length)
        std::memset(bytes + filled, silence, length - filled);
    // Once the lock has succeeded no path leaves early, so the buffer is unlocked even when the
    // file gave nothing.
    buffer->Unlock(area, length, nullptr, 0);
    return RESULT_OK;
}
