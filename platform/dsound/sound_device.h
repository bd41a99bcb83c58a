#pragma once
// The DirectSound device: one SDL2 audio output whose callback mixes every
// playing secondary buffer. Buffers and listeners hold a reference to it.
#include "platform/dsound/dsound.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

class CSecondarySoundBuffer;

class CDirectSound8 final : public IDirectSound8
{
public:
    static HRESULT Create(CDirectSound8** device);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, IDirectSoundBuffer** buffer, LPUNKNOWN outer) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;

    // The mixer lock: held around every change of what the audio thread reads.
    void LockMixer();
    void UnlockMixer();

    void AddBuffer(CSecondarySoundBuffer* buffer);
    void RemoveBuffer(CSecondarySoundBuffer* buffer);

    DWORD CooperativeLevel() const { return m_nLevel; }
    DWORD OutputBufferBytes() const { return m_nOutputBytes; }

    // A new listener interface over the device's one listener.
    HRESULT CreateListener(void** object);
    // The listener's values as last set, and as in effect.
    DS3DLISTENER& ListenerParameters() { return m_listenerSet; }
    DS3DLISTENER& AppliedListener() { return m_listenerApplied; }
    // Recomputes the placement of every 3D buffer after a listener change.
    void UpdateSpatialBuffers();
    HRESULT CommitDeferredSettings();

    // Test seams (dsound_test.h).
    HRESULT SetManualMixing(bool manual);
    HRESULT MixForTest(int16_t* out, DWORD frames);
    void SetBufferLoss(bool lose, DWORD restoreFailures);
    bool LosesNewBuffers() const { return m_bLoseBuffers; }
    DWORD RestoreFailures() const { return m_nRestoreFailures; }

private:
    CDirectSound8() = default;
    ~CDirectSound8();
    static void SDLCALL AudioCallback(void* user, Uint8* stream, int length);
    // Mixes the next frames of every buffer; the mixer lock is held.
    void Mix(int16_t* out, DWORD frames);

    ULONG m_nRefs = 1;
    SDL_AudioDeviceID m_nDevice = 0;
    bool m_bAudioInitialised = false;
    DWORD m_nOutputBytes = 0;
    HWND m_hWnd = nullptr;
    DWORD m_nLevel = 0;
    bool m_bManual = false;
    std::vector<CSecondarySoundBuffer*> m_plistBuffers;
    DS3DLISTENER m_listenerSet{};
    DS3DLISTENER m_listenerApplied{};
    bool m_bLoseBuffers = false;
    DWORD m_nRestoreFailures = 0;
};

// Holds the mixer lock for a scope.
class CMixerLock
{
public:
    explicit CMixerLock(CDirectSound8* device) : m_pDevice(device) { m_pDevice->LockMixer(); }
    ~CMixerLock() { m_pDevice->UnlockMixer(); }
    CMixerLock(const CMixerLock&) = delete;
    CMixerLock& operator=(const CMixerLock&) = delete;

private:
    CDirectSound8* m_pDevice;
};
