/*
 * Answers the buffer interface for the device's output without holding sample memory or a cursor
 * of its own. Calls that would touch output memory or its position are refused with
 * DSERR_INVALIDCALL. Play checks its arguments, but Play, Stop and Restore change nothing, because
 * the output runs from the moment the device is created. The creation flags are reported by
 * GetCaps and decide in QueryInterface whether a listener may be handed out.
 */
#include "platform/dsound/primary_buffer.h"

#include "platform/dsound/sound_device.h"
#include "platform/dsound/wave_format.h"

CPrimarySoundBuffer::CPrimarySoundBuffer(CDirectSound8* device, DWORD flags)
    : TDeviceObject(device), m_nFlags(flags)
{
}

HRESULT CPrimarySoundBuffer::QueryInterface(REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirectSoundBuffer)
    {
        *object = static_cast<IDirectSoundBuffer*>(this);
        AddRef();
        return S_OK;
    }
    // The listener is a separate object that the device makes anew on each request, so this
    // buffer's count is not raised. If that fails, object keeps the null stored above.
    if (riid == IID_IDirectSound3DListener && (m_nFlags & DSBCAPS_CTRL3D) != 0)
        return m_pDevice->CreateListener(object);
    return E_NOINTERFACE;
}

HRESULT CPrimarySoundBuffer::GetCaps(LPDSBCAPS caps)
{
    if (caps == nullptr || caps->dwSize != sizeof(DSBCAPS))
        return DSERR_INVALIDPARAM;
    caps->dwFlags = m_nFlags | DSBCAPS_LOCSOFTWARE;
    caps->dwBufferBytes = m_pDevice->OutputBufferBytes();
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

HRESULT CPrimarySoundBuffer::GetCurrentPosition(LPDWORD, LPDWORD)
{
    return DSERR_INVALIDCALL;
}

HRESULT CPrimarySoundBuffer::GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD written)
{
    return CopyFormatOut(OutputFormat(), format, sizeAllocated, written);
}

// The device's CheckDescription refuses volume, pan and frequency control on a primary buffer, so
// these getters and setters have no control to work with.
HRESULT CPrimarySoundBuffer::GetVolume(LPLONG)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT CPrimarySoundBuffer::GetPan(LPLONG)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT CPrimarySoundBuffer::GetFrequency(LPDWORD)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT CPrimarySoundBuffer::GetStatus(LPDWORD status)
{
    if (status == nullptr)
        return DSERR_INVALIDPARAM;
    // The output always runs.
    *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
    return DS_OK;
}

HRESULT CPrimarySoundBuffer::Lock(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD)
{
    return DSERR_INVALIDCALL;
}

HRESULT CPrimarySoundBuffer::Play(DWORD reserved1, DWORD priority, DWORD flags)
{
    if (reserved1 != 0 || priority != 0 || (flags & ~DSBPLAY_LOOPING) != 0)
        return DSERR_INVALIDPARAM;
    return DS_OK;
}

HRESULT CPrimarySoundBuffer::SetCurrentPosition(DWORD)
{
    return DSERR_INVALIDCALL;
}

HRESULT CPrimarySoundBuffer::SetFormat(LPCWAVEFORMATEX format)
{
    if (format == nullptr)
        return DSERR_INVALIDPARAM;
    // The level is tested before the format, so even asking for the format already in use needs
    // priority level. A format that passes changes nothing.
    if (m_pDevice->CooperativeLevel() < DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    // The output runs at one format only.
    if (!IsMixablePcm(*format) || !SamePcmFormat(*format, OutputFormat()))
        return DSERR_BADFORMAT;
    return DS_OK;
}

HRESULT CPrimarySoundBuffer::SetVolume(LONG)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT CPrimarySoundBuffer::SetPan(LONG)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT CPrimarySoundBuffer::SetFrequency(DWORD)
{
    return DSERR_CONTROLUNAVAIL;
}

HRESULT CPrimarySoundBuffer::Stop()
{
    return DS_OK;
}

HRESULT CPrimarySoundBuffer::Unlock(LPVOID, DWORD, LPVOID, DWORD)
{
    return DSERR_INVALIDCALL;
}

HRESULT CPrimarySoundBuffer::Restore()
{
    return DS_OK;
}
