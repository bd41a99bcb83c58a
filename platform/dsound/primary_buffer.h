/*
 * Declares a buffer whose only state of its own is its creation flags; sizes, cooperative level
 * and listeners are asked of the device it was made from. It implements the whole
 * IDirectSoundBuffer interface, though many of the calls can only be refused here.
 */
#pragma once
// The primary buffer: the device's output. It reports and sets the output
// format and, made with 3D control, hands out the listener.
#include "platform/dsound/device_object.h"

class CPrimarySoundBuffer final : public TDeviceObject<CPrimarySoundBuffer, IDirectSoundBuffer>
{
public:
    CPrimarySoundBuffer(CDirectSound8* device, DWORD flags);

    HRESULT QueryInterface(REFIID riid, void** object) override;

    HRESULT GetCaps(LPDSBCAPS caps) override;
    HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) override;
    HRESULT GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD written) override;
    HRESULT GetVolume(LPLONG volume) override;
    HRESULT GetPan(LPLONG pan) override;
    HRESULT GetFrequency(LPDWORD frequency) override;
    HRESULT GetStatus(LPDWORD status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1, LPVOID* audioPtr2,
                 LPDWORD audioBytes2, DWORD flags) override;
    HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD newPosition) override;
    HRESULT SetFormat(LPCWAVEFORMATEX format) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2, DWORD audioBytes2) override;
    HRESULT Restore() override;

private:
    friend TDeviceObject;
    // Private, so outside code cannot delete the buffer; the base class is a friend in order to
    // reach it.
    ~CPrimarySoundBuffer() = default;

    // The dwFlags of the description, already checked by the device before construction.
    // DSBCAPS_CTRL3D here is what allows a query for the listener.
    DWORD m_nFlags;
};
