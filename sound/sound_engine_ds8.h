#pragma once
// The DirectSound 8 back end: the device in priority mode on the main window, a
// primary format of 2 channels, 44,100 Hz, 16 bits, and the 3D listener with
// rolloff and Doppler off. Its data block is published as the world's m_pSoundData.
#include "platform/dsound/dsound.h"
#include "sound/sound_engine.h"

#include <cstdint>

struct SoundEngineDS8Data
{
    IDirectSound8* m_pDevice;
    // 0: 3D changes apply at once; passed with every 3D parameter call.
    uint32_t m_nApplyMode;
    IDirectSound3DListener* m_pListener;
    DS3DLISTENER m_ListenerParameters;
};

class CSoundEngineDS8 : public CSoundEngine
{
public:
    // Zero-fills the data block and publishes it in the private block.
    explicit CSoundEngineDS8(CWorldPrivate* privateBlock);
    // Gives back a device that Release did not, and withdraws the data block.
    ~CSoundEngineDS8() override;

    // 0, or RESULT_FAIL on any DirectSound failure.
    ResultCode Load(HWND window) override;
    // Releases the sounds, the listener and the device.
    ResultCode Release() override;
    CSoundBuffer* CreateSound(uint32_t kindFlags, uint32_t stateFlags) override;
    ResultCode ReleaseSound(CSoundBuffer* sound) override;

    ResultCode GetListener(IDirectSound3DListener** listener);
    ResultCode SetPrimaryFormat(uint16_t channels, uint32_t samplesPerSecond, uint16_t bitsPerSample);

    const SoundEngineDS8Data& GetData() const { return m_Data; }

private:
    void ReleaseDevice();

    SoundEngineDS8Data m_Data;
};
