/*
 * Owns the SDL audio output and mixes the secondary buffers into it. DirectSoundCreate8 opens the
 * output, CreateSoundBuffer checks descriptions and makes buffers, and secondary buffers enter and
 * leave the device's list themselves. SDL then calls AudioCallback on its own thread, which runs
 * Mix over that list, so changes to the list or the voices take the mixer lock. Listener settings
 * exist twice, as last set and as applied, and CommitDeferredSettings joins them. In manual mode
 * the callback gives silence and MixForTest produces the samples instead.
 */
#include "platform/dsound/sound_device.h"

#include "platform/dsound/dsound_test.h"
#include "platform/dsound/listener.h"
#include "platform/dsound/mixer.h"
#include "platform/dsound/primary_buffer.h"
#include "platform/dsound/secondary_buffer.h"
#include "platform/dsound/spatial.h"
#include "platform/dsound/wave_format.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr Uint16 kOutputFrames = 1024;
// Bounds the mixing arrays on the stack; longer requests are worked off in several rounds.
constexpr DWORD kMixChunk = 512;

constexpr DWORD kKnownFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_STATIC | DSBCAPS_LOCHARDWARE |
                              DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                              DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS | DSBCAPS_STICKYFOCUS |
                              DSBCAPS_GETCURRENTPOSITION2;

bool IsKnown3DAlgorithm(REFGUID algorithm)
{
    return algorithm == DS3DALG_DEFAULT || algorithm == DS3DALG_NO_VIRTUALIZATION ||
           algorithm == DS3DALG_HRTF_FULL || algorithm == DS3DALG_HRTF_LIGHT;
}

// Everything the buffer constructors take for granted is settled here, such as a format being
// present for a secondary buffer.
HRESULT CheckDescription(const DSBUFFERDESC& desc)
{
    if (desc.dwSize != sizeof(DSBUFFERDESC) && desc.dwSize != DSBUFFERDESC_SIZE32)
        return DSERR_INVALIDPARAM;
    const DWORD flags = desc.dwFlags;
    if ((flags & ~kKnownFlags) != 0)
        return DSERR_INVALIDPARAM;
    // Everything is mixed in software here.
    if ((flags & DSBCAPS_LOCHARDWARE) != 0)
        return DSERR_INVALIDCALL;
    // With 3D control the algorithm must be one of the known ones; without it only the default is
    // accepted.
    if ((flags & DSBCAPS_CTRL3D) != 0 ? !IsKnown3DAlgorithm(desc.guid3DAlgorithm)
                                      : desc.guid3DAlgorithm != DS3DALG_DEFAULT)
        return DSERR_INVALIDPARAM;

    if ((flags & DSBCAPS_PRIMARYBUFFER) != 0)
    {
        // A primary buffer has no memory or format of its own to describe, so size and format must
        // be left empty.
        const DWORD notOnPrimary =
            DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
        if ((flags & notOnPrimary) != 0 || desc.dwBufferBytes != 0 || desc.lpwfxFormat != nullptr)
            return DSERR_INVALIDPARAM;
        return DS_OK;
    }
    if (desc.lpwfxFormat == nullptr)
        return DSERR_INVALIDPARAM;
    if (!IsMixablePcm(*desc.lpwfxFormat))
        return DSERR_BADFORMAT;
    if (desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    // 3D buffers are mono and placed by the listener, not panned.
    if ((flags & DSBCAPS_CTRL3D) != 0 && (desc.lpwfxFormat->nChannels != 1 || (flags & DSBCAPS_CTRLPAN) != 0))
        return DSERR_INVALIDPARAM;
    return DS_OK;
}
} // namespace

HRESULT CDirectSound8::Create(CDirectSound8** device)
{
    CDirectSound8* ds = new (std::nothrow) CDirectSound8();
    if (ds == nullptr)
        return DSERR_OUTOFMEMORY;
    // The settings are filled in before the output opens, so buffers and listeners find valid
    // defaults.
    ds->m_listenerSet = DefaultListenerParameters();
    ds->m_listenerApplied = ds->m_listenerSet;

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        delete ds;
        return DSERR_NODRIVER;
    }
    // Tells the destructor what to undo: a failure before this point must not quit the subsystem,
    // a later one must.
    ds->m_bAudioInitialised = true;

    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kMixRate);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(kMixChannels);
    want.samples = kOutputFrames;
    want.callback = &CDirectSound8::AudioCallback;
    want.userdata = ds;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the hardware's format if it must.
    ds->m_nDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (ds->m_nDevice == 0)
    {
        delete ds;
        return DSERR_NODRIVER;
    }
    // Uses the frame count SDL actually granted, at 2 bytes per 16-bit sample. With two channels,
    // 1024 frames would make 4096 bytes.
    ds->m_nOutputBytes = static_cast<DWORD>(have.samples) * kMixChannels * 2;
    // SDL opens a device paused, so the callback starts only here, when the object is complete.
    SDL_PauseAudioDevice(ds->m_nDevice, 0);
    *device = ds;
    return DS_OK;
}

CDirectSound8::~CDirectSound8()
{
    // Closing comes first because it ends the callback, which reaches this object through
    // userdata.
    if (m_nDevice != 0)
        SDL_CloseAudioDevice(m_nDevice);
    if (m_bAudioInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

HRESULT CDirectSound8::QueryInterface(REFIID riid, void** object)
{
    return QueryAs(static_cast<IDirectSound8*>(this), riid, {&IID_IDirectSound, &IID_IDirectSound8}, object);
}

ULONG CDirectSound8::AddRef()
{
    return ++m_nRefs;
}

ULONG CDirectSound8::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    const ULONG refs = --m_nRefs;
    if (refs == 0)
        delete this;
    return refs;
}

HRESULT CDirectSound8::CreateSoundBuffer(LPCDSBUFFERDESC desc, IDirectSoundBuffer** buffer, LPUNKNOWN outer)
{
    if (buffer == nullptr)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (desc == nullptr)
        return DSERR_INVALIDPARAM;
    if (outer != nullptr)
        return DSERR_NOAGGREGATION;
    const HRESULT checked = CheckDescription(*desc);
    if (FAILED(checked))
        return checked;

    // A primary buffer does not join the list, since it has no voice to mix.
    if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0)
    {
        CPrimarySoundBuffer* primary = new (std::nothrow) CPrimarySoundBuffer(this, desc->dwFlags);
        if (primary == nullptr)
            return DSERR_OUTOFMEMORY;
        *buffer = primary;
        return DS_OK;
    }
    CSecondarySoundBuffer* secondary = nullptr;
    const HRESULT hr = CSecondarySoundBuffer::Create(this, *desc, &secondary);
    if (SUCCEEDED(hr))
        *buffer = static_cast<IDirectSoundBuffer8*>(secondary);
    return hr;
}

HRESULT CDirectSound8::SetCooperativeLevel(HWND window, DWORD level)
{
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
        return DSERR_INVALIDPARAM;
    m_hWnd = window;
    m_nLevel = level;
    return DS_OK;
}

void CDirectSound8::LockMixer()
{
    // SDL holds this same lock while it runs the callback, so whoever takes it works between two
    // callbacks.
    SDL_LockAudioDevice(m_nDevice);
}

void CDirectSound8::UnlockMixer()
{
    SDL_UnlockAudioDevice(m_nDevice);
}

void CDirectSound8::AddBuffer(CSecondarySoundBuffer* buffer)
{
    CMixerLock lock(this);
    m_plistBuffers.push_back(buffer);
}

void CDirectSound8::RemoveBuffer(CSecondarySoundBuffer* buffer)
{
    // Called from the buffer's destructor. Taking the lock means the callback is not using the
    // buffer when it disappears from the list.
    CMixerLock lock(this);
    m_plistBuffers.erase(std::remove(m_plistBuffers.begin(), m_plistBuffers.end(), buffer),
                         m_plistBuffers.end());
}

// The new listener belongs to the caller. On failure object is not written, so the caller must
// have cleared it.
HRESULT CDirectSound8::CreateListener(void** object)
{
    CSoundListener* listener = new (std::nothrow) CSoundListener(this);
    if (listener == nullptr)
        return DSERR_OUTOFMEMORY;
    *object = static_cast<IDirectSound3DListener8*>(listener);
    return S_OK;
}

void CDirectSound8::UpdateSpatialBuffers()
{
    // The list is walked without the mixer lock, as the callback only reads it; each buffer takes
    // the lock when storing its gains. It must not run while another thread adds or removes
    // buffers.
    for (CSecondarySoundBuffer* buffer : m_plistBuffers)
        buffer->UpdateSpatial();
}

HRESULT CDirectSound8::CommitDeferredSettings()
{
    // The listener and all buffers are committed before any placement is computed, because each
    // placement depends on both sides.
    m_listenerApplied = m_listenerSet;
    for (CSecondarySoundBuffer* buffer : m_plistBuffers)
        buffer->CommitDeferred();
    UpdateSpatialBuffers();
    return DS_OK;
}

// The length is in bytes and is turned into frames. A request for 1200 frames is mixed as 512, 512
// and 176. No lock is taken here because SDL already holds it.
void SDLCALL CDirectSound8::AudioCallback(void* user, Uint8* stream, int length)
{
    CDirectSound8* ds = static_cast<CDirectSound8*>(user);
    const DWORD frames = static_cast<DWORD>(length) / (kMixChannels * 2);
    if (ds->m_bManual)
    {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    int16_t chunk[kMixChunk * kMixChannels];
    for (DWORD done = 0; done < frames;)
    {
        const DWORD n = std::min(kMixChunk, frames - done);
        ds->Mix(chunk, n);
        std::memcpy(stream + done * kMixChannels * 2, chunk, n * kMixChannels * 2);
        done += n;
    }
}

// The caller must hold the mixer lock. Voices are added up in 32 bits and narrowed once at the
// end: two samples of 30000 make 60000, which 16 bits could not carry. The sums are cleared for
// each round because every voice adds to them.
void CDirectSound8::Mix(int16_t* out, DWORD frames)
{
    int32_t sum[kMixChunk * kMixChannels];
    for (DWORD done = 0; done < frames;)
    {
        const DWORD n = std::min(kMixChunk, frames - done);
        std::memset(sum, 0, sizeof(sum));
        for (CSecondarySoundBuffer* buffer : m_plistBuffers)
            MixVoiceInto(buffer->Voice(), sum, n);
        StoreSaturated(sum, out + done * kMixChannels, n * kMixChannels);
        done += n;
    }
}

HRESULT CDirectSound8::SetManualMixing(bool manual)
{
    // Pausing waits for a running callback, so no mixing overlaps the switch.
    SDL_PauseAudioDevice(m_nDevice, manual ? 1 : 0);
    CMixerLock lock(this);
    m_bManual = manual;
    return DS_OK;
}

HRESULT CDirectSound8::MixForTest(int16_t* out, DWORD frames)
{
    if (out == nullptr && frames > 0)
        return DSERR_INVALIDPARAM;
    CMixerLock lock(this);
    // Outside manual mode the callback mixes the same voices, so a second mixer is refused. The
    // flag is tested under the lock so that it cannot change before the mix.
    if (!m_bManual)
        return DSERR_INVALIDCALL;
    Mix(out, frames);
    return DS_OK;
}

// The values are kept for buffers made later, while existing ones are lost at once. Passing false
// does not bring back lost buffers; each still needs a successful Restore.
void CDirectSound8::SetBufferLoss(bool lose, DWORD restoreFailures)
{
    m_bLoseBuffers = lose;
    m_nRestoreFailures = restoreFailures;
    if (lose)
        for (CSecondarySoundBuffer* buffer : m_plistBuffers)
            buffer->Lose(restoreFailures);
}

HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* ds, LPUNKNOWN outer)
{
    if (ds == nullptr)
        return DSERR_INVALIDPARAM;
    *ds = nullptr;
    if (outer != nullptr)
        return DSERR_NOAGGREGATION;
    // A null device means the default one. Any other identifier than the default playback device
    // is refused.
    if (device != nullptr && *device != DSDEVID_DefaultPlayback)
        return DSERR_NODRIVER;
    CDirectSound8* created = nullptr;
    const HRESULT hr = CDirectSound8::Create(&created);
    if (SUCCEEDED(hr))
        *ds = created;
    return hr;
}

HRESULT DirectSoundSetManualMixing(IDirectSound8* ds, BOOL manual)
{
    if (ds == nullptr)
        return DSERR_INVALIDPARAM;
    // The cast requires an object made by DirectSoundCreate8; another implementation of the
    // interface must not be passed.
    return static_cast<CDirectSound8*>(ds)->SetManualMixing(manual != FALSE);
}

HRESULT DirectSoundMixForTest(IDirectSound8* ds, int16_t* out, DWORD frames)
{
    if (ds == nullptr)
        return DSERR_INVALIDPARAM;
    return static_cast<CDirectSound8*>(ds)->MixForTest(out, frames);
}

HRESULT DirectSoundSetBufferLossForTest(IDirectSound8* ds, BOOL lose, DWORD restoreFailures)
{
    if (ds == nullptr)
        return DSERR_INVALIDPARAM;
    static_cast<CDirectSound8*>(ds)->SetBufferLoss(lose != FALSE, restoreFailures);
    return DS_OK;
}
