/*
 * Holds one PCM sample in memory and turns the caller's settings into a MixVoice that the mixer
 * reads from the audio callback. Lock hands out a staging copy and Unlock copies it back, so the
 * old bytes keep playing in between. Volume, pan and 3D attenuation meet in UpdateGains, which
 * stores the final left and right gains. The 3D setters change the values last set and, when
 * immediate, those in effect; the device's commit brings the two together. Once the buffer is on
 * the device's list, the voice is written under CMixerLock, since the callback may read it at any
 * time.
 */
#include "platform/dsound/secondary_buffer.h"

#include "platform/dsound/copy_out.h"
#include "platform/dsound/settings_3d.h"
#include "platform/dsound/sound_device.h"
#include "platform/dsound/spatial.h"
#include "platform/dsound/wave_format.h"

#include <cmath>
#include <cstring>
#include <new>

namespace
{
// While playing, the write cursor runs this far ahead of the play cursor.
constexpr DWORD kWriteLeadMilliseconds = 10;

bool IsValidDistance(D3DVALUE d)
{
    // The finite test also turns away infinity and NaN; zero is refused as well as negative
    // values.
    return std::isfinite(d) && d > 0.0f;
}
} // namespace

// Builds the buffer in an order the mixer can live with: sample memory, silence and the voice's
// data pointer come first, and only then does the buffer join the device's list. On failure buffer
// is left unwritten.
HRESULT CSecondarySoundBuffer::Create(CDirectSound8* device, const DSBUFFERDESC& desc,
                                      CSecondarySoundBuffer** buffer)
{
    CSecondarySoundBuffer* b = new (std::nothrow) CSecondarySoundBuffer(device, desc);
    if (b == nullptr)
        return DSERR_OUTOFMEMORY;
    b->m_pData.reset(new (std::nothrow) uint8_t[desc.dwBufferBytes]);
    if (!b->m_pData)
    {
        // The destructor asks the device to remove a buffer that was never added, which leaves the
        // list as it was.
        b->Release();
        return DSERR_OUTOFMEMORY;
    }
    // 8-bit PCM is unsigned, so silence is its midpoint 128; 16-bit PCM is signed and silent at 0.
    std::memset(b->m_pData.get(), b->m_format.wBitsPerSample == 8 ? 128 : 0, desc.dwBufferBytes);
    b->m_voice.pData = b->m_pData.get();

    device->AddBuffer(b);
    // The initial placement must follow the listener settings already in effect, as no setter has
    // run yet.
    if (b->Has(DSBCAPS_CTRL3D))
        b->UpdateSpatial();
    if (device->LosesNewBuffers())
        b->Lose(device->RestoreFailures());
    *buffer = b;
    return DS_OK;
}

CSecondarySoundBuffer::CSecondarySoundBuffer(CDirectSound8* device, const DSBUFFERDESC& desc)
    : TDeviceObject(device), m_nFlags(desc.dwFlags), m_nBytes(desc.dwBufferBytes), m_format{},
      m_3dSet(DefaultBufferParameters()), m_3dApplied(DefaultBufferParameters())
{
    // The format is read without a null test, relying on the device having checked the
    // description. It is copied field by field because the caller's record need not outlive the
    // call, and cbSize becomes 0 as no extra bytes are kept.
    const WAVEFORMATEX& f = *desc.lpwfxFormat;
    m_format.wFormatTag = f.wFormatTag;
    m_format.nChannels = f.nChannels;
    m_format.nSamplesPerSec = f.nSamplesPerSec;
    m_format.nAvgBytesPerSec = f.nAvgBytesPerSec;
    m_format.nBlockAlign = f.nBlockAlign;
    m_format.wBitsPerSample = f.wBitsPerSample;
    m_format.cbSize = 0;

    // Division drops a trailing partial frame: 1001 bytes with 4-byte frames give 250 frames, and
    // the last byte is never addressed as a frame.
    m_voice.nFrames = m_nBytes / m_format.nBlockAlign;
    m_voice.nChannels = m_format.nChannels;
    m_voice.nBits = m_format.wBitsPerSample;
    m_voice.nFrequency = m_format.nSamplesPerSec;
}

CSecondarySoundBuffer::~CSecondarySoundBuffer()
{
    // The device's list holds plain pointers, so the buffer must leave it before its sample memory
    // is freed with the members.
    m_pDevice->RemoveBuffer(this);
}

HRESULT CSecondarySoundBuffer::QueryInterface(REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    // The two interfaces are separate bases with different addresses, so each cast matters.
    // IUnknown gives the same pointer as the buffer interface, which keeps the COM identity
    // stable.
    if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer || riid == IID_IDirectSoundBuffer8)
        *object = static_cast<IDirectSoundBuffer8*>(this);
    else if (riid == IID_IDirectSound3DBuffer && Has(DSBCAPS_CTRL3D))
        *object = static_cast<IDirectSound3DBuffer8*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT CSecondarySoundBuffer::GetCaps(LPDSBCAPS caps)
{
    if (caps == nullptr || caps->dwSize != sizeof(DSBCAPS))
        return DSERR_INVALIDPARAM;
    caps->dwFlags = m_nFlags | DSBCAPS_LOCSOFTWARE;
    caps->dwBufferBytes = m_nBytes;
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

// Either cursor may be null, but not both. Cursors are byte offsets at frame boundaries; while
// stopped, the write cursor equals the play cursor.
HRESULT CSecondarySoundBuffer::GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor)
{
    if (playCursor == nullptr && writeCursor == nullptr)
        return DSERR_INVALIDPARAM;
    DWORD frame = 0;
    bool playing = false;
    {
        CMixerLock lock(m_pDevice);
        // The position is fixed point with the whole frame in the upper 32 bits and the fraction
        // in the lower 32. It is read together with the playing flag under one lock so that the
        // two belong to the same moment.
        frame = static_cast<DWORD>(m_voice.nPosition >> 32);
        playing = m_voice.bPlaying;
    }
    DWORD writeFrame = frame;
    if (playing)
    {
        // The lead is rounded up to whole frames and wraps at the end. At 22050 Hz it is (220500 +
        // 999) / 1000 = 221 frames, so play frame 900 of 1000 gives write frame 121. The 64-bit
        // type keeps the product from overflowing.
        const uint64_t lead =
            (static_cast<uint64_t>(m_voice.nFrequency) * kWriteLeadMilliseconds + 999) / 1000;
        writeFrame = static_cast<DWORD>((frame + lead) % m_voice.nFrames);
    }
    if (playCursor != nullptr)
        *playCursor = frame * m_format.nBlockAlign;
    if (writeCursor != nullptr)
        *writeCursor = writeFrame * m_format.nBlockAlign;
    return DS_OK;
}

HRESULT CSecondarySoundBuffer::GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD written)
{
    return CopyFormatOut(m_format, format, sizeAllocated, written);
}

HRESULT CSecondarySoundBuffer::GetVolume(LPLONG volume)
{
    if (!Has(DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    return CopyValueOut(volume, m_nVolume);
}

HRESULT CSecondarySoundBuffer::GetPan(LPLONG pan)
{
    if (!Has(DSBCAPS_CTRLPAN))
        return DSERR_CONTROLUNAVAIL;
    return CopyValueOut(pan, m_nPan);
}

HRESULT CSecondarySoundBuffer::GetFrequency(LPDWORD frequency)
{
    if (!Has(DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    return CopyValueOut(frequency, m_voice.nFrequency);
}

HRESULT CSecondarySoundBuffer::GetStatus(LPDWORD status)
{
    if (status == nullptr)
        return DSERR_INVALIDPARAM;
    // A lost buffer reports only that it is lost, without playing or looping bits.
    if (m_bLost)
    {
        *status = DSBSTATUS_BUFFERLOST;
        return DS_OK;
    }
    CMixerLock lock(m_pDevice);
    *status = 0;
    // Looping is reported only together with playing, because Stop leaves bLooping as it was.
    if (m_voice.bPlaying)
        *status = DSBSTATUS_PLAYING | (m_voice.bLooping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT CSecondarySoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1,
                                    LPVOID* audioPtr2, LPDWORD audioBytes2, DWORD flags)
{
    if (audioPtr1 == nullptr || audioBytes1 == nullptr)
        return DSERR_INVALIDPARAM;
    if ((flags & ~(DSBLOCK_FROMWRITECURSOR | DSBLOCK_ENTIREBUFFER)) != 0)
        return DSERR_INVALIDPARAM;
    if (m_bLost)
        return DSERR_BUFFERLOST;
    // The write cursor replaces the caller's offset. Combined with DSBLOCK_ENTIREBUFFER, the
    // region starts at that cursor and wraps round the whole buffer.
    if ((flags & DSBLOCK_FROMWRITECURSOR) != 0)
        GetCurrentPosition(nullptr, &offset);
    if ((flags & DSBLOCK_ENTIREBUFFER) != 0)
        bytes = m_nBytes;
    if (offset >= m_nBytes || bytes == 0 || bytes > m_nBytes)
        return DSERR_INVALIDPARAM;

    // Splits the request at the end of the buffer. With 1000 bytes, offset 900 and a request for
    // 300, the first part is 100 bytes and the second is 200 bytes from offset 0. Without
    // audioPtr2 the wrapped part is dropped and only the 100 bytes are locked.
    DWORD bytes1 = m_nBytes - offset;
    if (bytes1 > bytes)
        bytes1 = bytes;
    const DWORD bytes2 = audioPtr2 != nullptr ? bytes - bytes1 : 0;

    // The caller writes into a copy that Unlock hands to the mixer.
    LockedRegion region;
    region.pStaging.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bytes1) + bytes2]);
    if (!region.pStaging)
        return DSERR_OUTOFMEMORY;
    // Filling the copy with the present contents means that bytes the caller leaves alone go back
    // as they were at Lock. Both parts lie one after the other in a single allocation.
    std::memcpy(region.pStaging.get(), m_pData.get() + offset, bytes1);
    std::memcpy(region.pStaging.get() + bytes1, m_pData.get(), bytes2);
    region.nOffset1 = offset;
    region.nBytes1 = bytes1;
    region.nBytes2 = bytes2;

    *audioPtr1 = region.pStaging.get();
    *audioBytes1 = bytes1;
    if (audioPtr2 != nullptr)
        *audioPtr2 = bytes2 != 0 ? region.pStaging.get() + bytes1 : nullptr;
    if (audioBytes2 != nullptr)
        *audioBytes2 = bytes2;
    // Moving the region moves only the owning pointer, so the addresses given to the caller stay
    // valid until Unlock erases the entry. Several regions can be locked at once.
    m_listLocks.push_back(std::move(region));
    return DS_OK;
}

HRESULT CSecondarySoundBuffer::Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2,
                                      DWORD audioBytes2)
{
    // The first pointer identifies the lock. The byte counts may be smaller than those locked, and
    // then only that much of each part is copied back. A refused call leaves the region locked, so
    // the caller can try again.
    for (auto it = m_listLocks.begin(); it != m_listLocks.end(); ++it)
    {
        uint8_t* staging = it->pStaging.get();
        if (audioPtr1 != staging)
            continue;
        if (audioBytes1 > it->nBytes1)
            return DSERR_INVALIDPARAM;
        if (audioBytes2 != 0 && (audioPtr2 != staging + it->nBytes1 || audioBytes2 > it->nBytes2))
            return DSERR_INVALIDPARAM;
        {
            // Both parts are copied under one lock so that the mixer never plays a half-written
            // update. The second part belongs at the start of the buffer, because it exists only
            // when the region wrapped.
            CMixerLock lock(m_pDevice);
            std::memcpy(m_pData.get() + it->nOffset1, staging, audioBytes1);
            std::memcpy(m_pData.get(), staging + it->nBytes1, audioBytes2);
        }
        m_listLocks.erase(it);
        return DS_OK;
    }
    return DSERR_INVALIDPARAM;
}

// Playback continues from the current position, which Stop does not reset. Calling it on a playing
// buffer only renews the looping choice.
HRESULT CSecondarySoundBuffer::Play(DWORD reserved1, DWORD priority, DWORD flags)
{
    if (reserved1 != 0 || priority != 0 || (flags & ~DSBPLAY_LOOPING) != 0)
        return DSERR_INVALIDPARAM;
    if (m_bLost)
        return DSERR_BUFFERLOST;
    CMixerLock lock(m_pDevice);
    m_voice.bPlaying = true;
    m_voice.bLooping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

HRESULT CSecondarySoundBuffer::SetCurrentPosition(DWORD newPosition)
{
    if (newPosition >= m_nBytes)
        return DSERR_INVALIDPARAM;
    DWORD frame = newPosition / m_format.nBlockAlign;
    // An offset inside a trailing partial frame has no frame to play and goes to the start: offset
    // 1000 of 1001 bytes with 4-byte frames is frame 250 of 250, so it becomes 0.
    if (frame >= m_voice.nFrames)
        frame = 0;
    CMixerLock lock(m_pDevice);
    m_voice.nPosition = static_cast<uint64_t>(frame) << 32;
    return DS_OK;
}

HRESULT CSecondarySoundBuffer::SetFormat(LPCWAVEFORMATEX)
{
    return DSERR_INVALIDCALL;
}

HRESULT CSecondarySoundBuffer::SetGainSetting(DWORD capability, LONG value, LONG low, LONG high,
                                              LONG& setting)
{
    if (!Has(capability))
        return DSERR_CONTROLUNAVAIL;
    if (value < low || value > high)
        return DSERR_INVALIDPARAM;
    // The setting refers to the volume or pan member itself, so it must be stored before
    // UpdateGains reads both members.
    setting = value;
    UpdateGains();
    return DS_OK;
}

HRESULT CSecondarySoundBuffer::SetVolume(LONG volume)
{
    return SetGainSetting(DSBCAPS_CTRLVOLUME, volume, DSBVOLUME_MIN, DSBVOLUME_MAX, m_nVolume);
}

HRESULT CSecondarySoundBuffer::SetPan(LONG pan)
{
    return SetGainSetting(DSBCAPS_CTRLPAN, pan, DSBPAN_LEFT, DSBPAN_RIGHT, m_nPan);
}

HRESULT CSecondarySoundBuffer::SetFrequency(DWORD frequency)
{
    if (!Has(DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    // The special value is replaced before the range test, so the buffer's own rate has to pass
    // the same limits.
    if (frequency == DSBFREQUENCY_ORIGINAL)
        frequency = m_format.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)
        return DSERR_INVALIDPARAM;
    CMixerLock lock(m_pDevice);
    m_voice.nFrequency = frequency;
    return DS_OK;
}

HRESULT CSecondarySoundBuffer::Stop()
{
    CMixerLock lock(m_pDevice);
    m_voice.bPlaying = false;
    return DS_OK;
}

// With a count of 2, two calls answer DSERR_BUFFERLOST and the third succeeds. The largest count
// is never lowered, so such a buffer stays lost. Success clears the mark only: the sample bytes
// were kept, and the caller must call Play again.
HRESULT CSecondarySoundBuffer::Restore()
{
    if (!m_bLost)
        return DS_OK;
    if (m_nRestoreFailures > 0)
    {
        if (m_nRestoreFailures != 0xFFFFFFFFu)
            --m_nRestoreFailures;
        return DSERR_BUFFERLOST;
    }
    m_bLost = false;
    return DS_OK;
}

void CSecondarySoundBuffer::Lose(DWORD restoreFailures)
{
    m_bLost = true;
    m_nRestoreFailures = restoreFailures;
    CMixerLock lock(m_pDevice);
    m_voice.bPlaying = false;
}

// Combines volume, pan and 3D attenuation into one gain per side. The arithmetic is done before
// the lock to keep the callback waiting briefly, and both gains are stored under it so that one
// mix never uses an unmatched pair.
void CSecondarySoundBuffer::UpdateGains()
{
    LONG left = 0;
    LONG right = 0;
    SideAttenuations(m_nVolume, m_nPan, m_n3DLeft, m_n3DRight, &left, &right);
    const int32_t gainLeft = GainFromAttenuation(left);
    const int32_t gainRight = GainFromAttenuation(right);
    CMixerLock lock(m_pDevice);
    m_voice.nGainLeft = gainLeft;
    m_voice.nGainRight = gainRight;
}

void CSecondarySoundBuffer::UpdateSpatial()
{
    if (!Has(DSBCAPS_CTRL3D))
        return;
    // Uses the settings in effect on both sides, so deferred changes to the listener or this
    // buffer stay unheard until the commit.
    const SpatialAttenuation a = ComputeSpatialAttenuation(m_pDevice->AppliedListener(), m_3dApplied);
    m_n3DLeft = a.nLeft;
    m_n3DRight = a.nRight;
    UpdateGains();
}

void CSecondarySoundBuffer::CommitDeferred()
{
    // Only copies the settings. The device calls UpdateSpatial afterwards, when the listener and
    // all buffers have been committed.
    m_3dApplied = m_3dSet;
}

template <typename Change> HRESULT CSecondarySoundBuffer::Change3D(DWORD apply, Change change)
{
    // UpdateSpatial runs for immediate changes only. An unknown apply value is refused before
    // either set of values is touched.
    return ChangeSettings3D(apply, m_3dSet, m_3dApplied, change, [this] { UpdateSpatial(); });
}

HRESULT CSecondarySoundBuffer::GetAllParameters(LPDS3DBUFFER buffer)
{
    return CopyParametersOut(buffer, m_3dSet);
}

HRESULT CSecondarySoundBuffer::GetMaxDistance(LPD3DVALUE maxDistance)
{
    return CopyValueOut(maxDistance, m_3dSet.flMaxDistance);
}

HRESULT CSecondarySoundBuffer::GetMinDistance(LPD3DVALUE minDistance)
{
    return CopyValueOut(minDistance, m_3dSet.flMinDistance);
}

HRESULT CSecondarySoundBuffer::GetMode(LPDWORD mode)
{
    return CopyValueOut(mode, m_3dSet.dwMode);
}

HRESULT CSecondarySoundBuffer::GetPosition(LPD3DVECTOR position)
{
    return CopyValueOut(position, m_3dSet.vPosition);
}

HRESULT CSecondarySoundBuffer::GetVelocity(LPD3DVECTOR velocity)
{
    return CopyValueOut(velocity, m_3dSet.vVelocity);
}

HRESULT CSecondarySoundBuffer::SetAllParameters(LPCDS3DBUFFER buffer, DWORD apply)
{
    if (buffer == nullptr || buffer->dwSize != sizeof(DS3DBUFFER))
        return DSERR_INVALIDPARAM;
    const DS3DBUFFER& p = *buffer;
    // Every field is checked before anything is stored, so a refused record changes nothing. The
    // mode test relies on DS3DMODE_DISABLE being the highest mode.
    if (!IsValidVector(p.vPosition) || !IsValidVector(p.vVelocity) || !IsValidVector(p.vConeOrientation) ||
        !IsValidDistance(p.flMinDistance) || !IsValidDistance(p.flMaxDistance) ||
        p.dwMode > DS3DMODE_DISABLE || p.dwInsideConeAngle > 360 || p.dwOutsideConeAngle > 360 ||
        p.lConeOutsideVolume < DSBVOLUME_MIN || p.lConeOutsideVolume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    // Capturing the record by reference is enough, because the change runs before this call
    // returns.
    return Change3D(apply, [&p](DS3DBUFFER& b) { b = p; });
}

HRESULT CSecondarySoundBuffer::SetMaxDistance(D3DVALUE maxDistance, DWORD apply)
{
    if (!IsValidDistance(maxDistance))
        return DSERR_INVALIDPARAM;
    return Change3D(apply, [maxDistance](DS3DBUFFER& b) { b.flMaxDistance = maxDistance; });
}

HRESULT CSecondarySoundBuffer::SetMinDistance(D3DVALUE minDistance, DWORD apply)
{
    if (!IsValidDistance(minDistance))
        return DSERR_INVALIDPARAM;
    return Change3D(apply, [minDistance](DS3DBUFFER& b) { b.flMinDistance = minDistance; });
}

HRESULT CSecondarySoundBuffer::SetMode(DWORD mode, DWORD apply)
{
    if (mode > DS3DMODE_DISABLE)
        return DSERR_INVALIDPARAM;
    return Change3D(apply, [mode](DS3DBUFFER& b) { b.dwMode = mode; });
}

HRESULT CSecondarySoundBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply)
{
    return ChangeVector3D(&DS3DBUFFER::vPosition, {x, y, z},
                          [this, apply](auto change) { return Change3D(apply, change); });
}

HRESULT CSecondarySoundBuffer::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply)
{
    return ChangeVector3D(&DS3DBUFFER::vVelocity, {x, y, z},
                          [this, apply](auto change) { return Change3D(apply, change); });
}
