/*
 * Gives access to the 3D listener without keeping any settings in the object itself. Getters copy
 * out of the parameter record that the device owns, so several listener objects of one device show
 * the same values. A setter first checks its arguments, then wraps the change in a small function
 * and passes it through Change3D to the settings code, along with the apply argument and a way to
 * refresh the device's spatial buffers. Arguments refused by a check here leave the record as it
 * was.
 */
#include "platform/dsound/listener.h"

#include "platform/dsound/copy_out.h"
#include "platform/dsound/settings_3d.h"
#include "platform/dsound/sound_device.h"
#include "platform/dsound/spatial.h"

#include <cmath>

namespace
{
// Both bounds belong to the range: 10.0 passes for 0 to 10. NaN and the infinities fail.
bool InRange(D3DVALUE v, D3DVALUE low, D3DVALUE high)
{
    return std::isfinite(v) && v >= low && v <= high;
}

// A zero vector points nowhere, so it cannot orient the listener. Only direction matters to this
// test: {0, 0, 0.5} passes without being a unit vector.
bool IsValidOrientation(const D3DVECTOR& front, const D3DVECTOR& top)
{
    return IsValidVector(front) && IsValidVector(top) && (front.x != 0 || front.y != 0 || front.z != 0) &&
           (top.x != 0 || top.y != 0 || top.z != 0);
}
} // namespace

// The base takes a reference on the device, which keeps m_pDevice valid for as long as this object
// lives.
CSoundListener::CSoundListener(CDirectSound8* device) : TDeviceObject(device) {}

HRESULT CSoundListener::QueryInterface(REFIID riid, void** object)
{
    return QueryAs(static_cast<IDirectSound3DListener8*>(this), riid, {&IID_IDirectSound3DListener}, object);
}

// Common path of the setters: change edits a DS3DLISTENER in place. The device supplies two
// records, the one the getters read and the one in effect. This template is defined here and not
// in the header, so its callers must stay in this file.
template <typename Change> HRESULT CSoundListener::Change3D(DWORD apply, Change change)
{
    return ChangeSettings3D(apply, m_pDevice->ListenerParameters(), m_pDevice->AppliedListener(), change,
                            [this] { m_pDevice->UpdateSpatialBuffers(); });
}

HRESULT CSoundListener::GetAllParameters(LPDS3DLISTENER listener)
{
    return CopyParametersOut(listener, m_pDevice->ListenerParameters());
}

HRESULT CSoundListener::GetDistanceFactor(LPD3DVALUE distanceFactor)
{
    return CopyValueOut(distanceFactor, m_pDevice->ListenerParameters().flDistanceFactor);
}

HRESULT CSoundListener::GetDopplerFactor(LPD3DVALUE dopplerFactor)
{
    return CopyValueOut(dopplerFactor, m_pDevice->ListenerParameters().flDopplerFactor);
}

HRESULT CSoundListener::GetOrientation(LPD3DVECTOR front, LPD3DVECTOR top)
{
    // Both pointers are tested before either is written, so a refused call leaves neither vector
    // changed.
    if (front == nullptr || top == nullptr)
        return DSERR_INVALIDPARAM;
    *front = m_pDevice->ListenerParameters().vOrientFront;
    *top = m_pDevice->ListenerParameters().vOrientTop;
    return DS_OK;
}

HRESULT CSoundListener::GetPosition(LPD3DVECTOR position)
{
    return CopyValueOut(position, m_pDevice->ListenerParameters().vPosition);
}

HRESULT CSoundListener::GetRolloffFactor(LPD3DVALUE rolloffFactor)
{
    return CopyValueOut(rolloffFactor, m_pDevice->ListenerParameters().flRolloffFactor);
}

HRESULT CSoundListener::GetVelocity(LPD3DVECTOR velocity)
{
    return CopyValueOut(velocity, m_pDevice->ListenerParameters().vVelocity);
}

HRESULT CSoundListener::SetAllParameters(LPCDS3DLISTENER listener, DWORD apply)
{
    if (listener == nullptr || listener->dwSize != sizeof(DS3DLISTENER))
        return DSERR_INVALIDPARAM;
    const DS3DLISTENER& p = *listener;
    // The whole record is checked before any of it is used: one bad field refuses all of them.
    if (!IsValidVector(p.vPosition) || !IsValidVector(p.vVelocity) ||
        !IsValidOrientation(p.vOrientFront, p.vOrientTop) || !std::isfinite(p.flDistanceFactor) ||
        p.flDistanceFactor <= 0.0f ||
        !InRange(p.flRolloffFactor, DS3D_MINROLLOFFFACTOR, DS3D_MAXROLLOFFFACTOR) ||
        !InRange(p.flDopplerFactor, DS3D_MINDOPPLERFACTOR, DS3D_MAXDOPPLERFACTOR))
        return DSERR_INVALIDPARAM;
    // This copies dwSize too, which was checked above, so the stored record keeps a correct size.
    return Change3D(apply, [&p](DS3DLISTENER& l) { l = p; });
}

HRESULT CSoundListener::SetDistanceFactor(D3DVALUE distanceFactor, DWORD apply)
{
    // The finite test is needed beside the comparison, because NaN <= 0 is false and would pass.
    if (!std::isfinite(distanceFactor) || distanceFactor <= 0.0f)
        return DSERR_INVALIDPARAM;
    return Change3D(apply, [distanceFactor](DS3DLISTENER& l) { l.flDistanceFactor = distanceFactor; });
}

HRESULT CSoundListener::SetDopplerFactor(D3DVALUE dopplerFactor, DWORD apply)
{
    if (!InRange(dopplerFactor, DS3D_MINDOPPLERFACTOR, DS3D_MAXDOPPLERFACTOR))
        return DSERR_INVALIDPARAM;
    return Change3D(apply, [dopplerFactor](DS3DLISTENER& l) { l.flDopplerFactor = dopplerFactor; });
}

HRESULT CSoundListener::SetOrientation(D3DVALUE xFront, D3DVALUE yFront, D3DVALUE zFront, D3DVALUE xTop,
                                       D3DVALUE yTop, D3DVALUE zTop, DWORD apply)
{
    const D3DVECTOR front = {xFront, yFront, zFront};
    const D3DVECTOR top = {xTop, yTop, zTop};
    if (!IsValidOrientation(front, top))
        return DSERR_INVALIDPARAM;
    // Front and top go in as one change, so no new front is ever paired with an old top.
    return Change3D(apply,
                    [front, top](DS3DLISTENER& l)
                    {
                        l.vOrientFront = front;
                        l.vOrientTop = top;
                    });
}

HRESULT CSoundListener::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply)
{
    // The member pointer selects the field to change, and the lambda adds the apply argument,
    // which ChangeVector3D is not given.
    return ChangeVector3D(&DS3DLISTENER::vPosition, {x, y, z},
                          [this, apply](auto change) { return Change3D(apply, change); });
}

HRESULT CSoundListener::SetRolloffFactor(D3DVALUE rolloffFactor, DWORD apply)
{
    if (!InRange(rolloffFactor, DS3D_MINROLLOFFFACTOR, DS3D_MAXROLLOFFFACTOR))
        return DSERR_INVALIDPARAM;
    return Change3D(apply, [rolloffFactor](DS3DLISTENER& l) { l.flRolloffFactor = rolloffFactor; });
}

HRESULT CSoundListener::SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply)
{
    return ChangeVector3D(&DS3DLISTENER::vVelocity, {x, y, z},
                          [this, apply](auto change) { return Change3D(apply, change); });
}

HRESULT CSoundListener::CommitDeferredSettings()
{
    return m_pDevice->CommitDeferredSettings();
}
