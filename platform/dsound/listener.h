/*
 * Declares the listener object that a program holds, with reference counting from TDeviceObject
 * and the settings kept by the device. Setters meet in the private Change3D; getters read the
 * device's record directly.
 */
#pragma once
// An interface on the device's one 3D listener.
#include "platform/dsound/device_object.h"

// Passes itself as Self to the base, whose Release casts to that type before deleting. Being
// final, the class cannot be derived from, so the cast names the full object.
class CSoundListener final : public TDeviceObject<CSoundListener, IDirectSound3DListener8>
{
public:
    explicit CSoundListener(CDirectSound8* device);

    HRESULT QueryInterface(REFIID riid, void** object) override;

    HRESULT GetAllParameters(LPDS3DLISTENER listener) override;
    HRESULT GetDistanceFactor(LPD3DVALUE distanceFactor) override;
    HRESULT GetDopplerFactor(LPD3DVALUE dopplerFactor) override;
    HRESULT GetOrientation(LPD3DVECTOR front, LPD3DVECTOR top) override;
    HRESULT GetPosition(LPD3DVECTOR position) override;
    HRESULT GetRolloffFactor(LPD3DVALUE rolloffFactor) override;
    HRESULT GetVelocity(LPD3DVECTOR velocity) override;
    HRESULT SetAllParameters(LPCDS3DLISTENER listener, DWORD apply) override;
    HRESULT SetDistanceFactor(D3DVALUE distanceFactor, DWORD apply) override;
    HRESULT SetDopplerFactor(D3DVALUE dopplerFactor, DWORD apply) override;
    HRESULT SetOrientation(D3DVALUE xFront, D3DVALUE yFront, D3DVALUE zFront, D3DVALUE xTop, D3DVALUE yTop,
                           D3DVALUE zTop, DWORD apply) override;
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT SetRolloffFactor(D3DVALUE rolloffFactor, DWORD apply) override;
    HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT CommitDeferredSettings() override;

private:
    // Release in the base deletes this object and needs access to the private destructor, which
    // keeps other code from deleting it or placing it on the stack.
    friend TDeviceObject;
    ~CSoundListener() = default;
    template <typename Change> HRESULT Change3D(DWORD apply, Change change);
};
