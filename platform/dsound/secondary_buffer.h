#pragma once
// A secondary buffer: the whole PCM sample in memory, played by the mixer with
// volume, pan, frequency and, with 3D control, a placement by the listener.
#include "platform/dsound/device_object.h"
#include "platform/dsound/mixer.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSecondarySoundBuffer final
    : public TDeviceObject<CSecondarySoundBuffer, IDirectSoundBuffer8, IDirectSound3DBuffer8>
{
public:
    // The description is checked by the device.
    static HRESULT Create(CDirectSound8* device, const DSBUFFERDESC& desc, CSecondarySoundBuffer** buffer);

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

    HRESULT GetAllParameters(LPDS3DBUFFER buffer) override;
    HRESULT GetMaxDistance(LPD3DVALUE maxDistance) override;
    HRESULT GetMinDistance(LPD3DVALUE minDistance) override;
    HRESULT GetMode(LPDWORD mode) override;
    HRESULT GetPosition(LPD3DVECTOR position) override;
    HRESULT GetVelocity(LPD3DVECTOR velocity) override;
    HRESULT SetAllParameters(LPCDS3DBUFFER buffer, DWORD apply) override;
    HRESULT SetMaxDistance(D3DVALUE maxDistance, DWORD apply) override;
    HRESULT SetMinDistance(D3DVALUE minDistance, DWORD apply) override;
    HRESULT SetMode(DWORD mode, DWORD apply) override;
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;

    // Mixer side; the device's mixer lock is held.
    MixVoice& Voice() { return m_voice; }
    // Frame-thread side: recomputes the 3D placement from the applied settings.
    void UpdateSpatial();
    void CommitDeferred();
    // Marks the buffer lost (it stops); Restore fails restoreFailures times first.
    void Lose(DWORD restoreFailures);

private:
    struct LockedRegion
    {
        std::unique_ptr<uint8_t[]> pStaging;
        DWORD nOffset1 = 0;
        DWORD nBytes1 = 0;
        DWORD nBytes2 = 0;
    };

    friend TDeviceObject;
    CSecondarySoundBuffer(CDirectSound8* device, const DSBUFFERDESC& desc);
    // Leaves the device's list of buffers.
    ~CSecondarySoundBuffer();
    bool Has(DWORD capability) const { return (m_nFlags & capability) != 0; }
    void UpdateGains();
    // Checks the control and the range, then stores the setting and updates the gains.
    HRESULT SetGainSetting(DWORD capability, LONG value, LONG low, LONG high, LONG& setting);
    // Applies a change of the 3D settings: to the values last set and, when
    // immediate, to those in effect.
    template <typename Change> HRESULT Change3D(DWORD apply, Change change);

    DWORD m_nFlags;
    DWORD m_nBytes;
    WAVEFORMATEX m_format;
    std::unique_ptr<uint8_t[]> m_pData;
    MixVoice m_voice;
    LONG m_nVolume = 0;
    LONG m_nPan = 0;
    DS3DBUFFER m_3dSet;
    DS3DBUFFER m_3dApplied;
    LONG m_n3DLeft = 0;
    LONG m_n3DRight = 0;
    std::vector<LockedRegion> m_listLocks;
    bool m_bLost = false;
    DWORD m_nRestoreFailures = 0;
};
