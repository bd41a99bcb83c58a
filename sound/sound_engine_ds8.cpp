/*
 * Brings up DirectSound for one window and makes the sounds that play through it. Load goes in a
 * fixed order, device, cooperative level, primary format, listener, because each later step works
 * on what the earlier ones set up. Primary buffers live only for the length of a call, to set the
 * format or to reach the listener. The private block points at this object's data from
 * construction to destruction, which lets code outside the class reach the device and listener.
 */
#include "sound/sound_engine_ds8.h"

#include "core/world_private.h"
#include "sound/sound_buffer_ds8.h"

#include <cstring>
#include <new>

namespace
{
// A temporary primary buffer with the given flags, or null.
IDirectSoundBuffer* MakePrimary(IDirectSound8* device, DWORD flags)
{
    if (device == nullptr)
        return nullptr;
    // DirectSound takes no size or format in the description of a primary buffer, so those fields
    // must stay zero and null, as the zero-fill leaves them.
    DSBUFFERDESC desc{};
    desc.dwSize = DSBUFFERDESC_SIZE32;
    desc.dwFlags = flags;
    IDirectSoundBuffer* primary = nullptr;
    if (FAILED(device->CreateSoundBuffer(&desc, &primary, nullptr)))
        return nullptr;
    return primary;
}
} // namespace

CSoundEngineDS8::CSoundEngineDS8(CWorldPrivate* privateBlock) : CSoundEngine(privateBlock)
{
    std::memset(&m_Data, 0, sizeof(m_Data));
    if (m_pPrivate != nullptr)
        m_pPrivate->m_pSoundData = &m_Data;
}

CSoundEngineDS8::~CSoundEngineDS8()
{
    ReleaseDevice();
    // Withdraws the pointer only while it is still this engine's own; a block published later by
    // another engine stays.
    if (m_pPrivate != nullptr && m_pPrivate->m_pSoundData == &m_Data)
        m_pPrivate->m_pSoundData = nullptr;
}

ResultCode CSoundEngineDS8::Load(HWND window)
{
    CSoundEngine::Load(window);
    if (FAILED(DirectSoundCreate8(nullptr, &m_Data.m_pDevice, nullptr)))
    {
        m_Data.m_pDevice = nullptr;
        return RESULT_FAIL;
    }
    // The priority level has to be set before SetPrimaryFormat, since DirectSound refuses
    // SetFormat on the primary buffer at the normal level.
    if (FAILED(m_Data.m_pDevice->SetCooperativeLevel(window, DSSCL_PRIORITY)))
        return RESULT_FAIL;
    if (Failed(SetPrimaryFormat(2, 44100, 16)))
        return RESULT_FAIL;
    if (Failed(GetListener(&m_Data.m_pListener)))
        return RESULT_FAIL;

    // GetAllParameters needs dwSize filled in beforehand. Reading the whole block first lets the
    // two factors change while position, orientation and the rest keep their values.
    m_Data.m_ListenerParameters.dwSize = sizeof(DS3DLISTENER);
    if (FAILED(m_Data.m_pListener->GetAllParameters(&m_Data.m_ListenerParameters)))
        return RESULT_FAIL;
    m_Data.m_ListenerParameters.flRolloffFactor = 0.0f;
    m_Data.m_ListenerParameters.flDopplerFactor = 0.0f;
    if (FAILED(m_Data.m_pListener->SetAllParameters(&m_Data.m_ListenerParameters, m_Data.m_nApplyMode)))
        return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CSoundEngineDS8::Release()
{
    // Sounds go before the device, as their buffers were created from it.
    if (Failed(CSoundEngine::Release()))
        return RESULT_FAIL;
    ReleaseDevice();
    return RESULT_OK;
}

CSoundBuffer* CSoundEngineDS8::CreateSound(uint32_t kindFlags, uint32_t stateFlags)
{
    CSoundBufferDS8* sound = new (std::nothrow) CSoundBufferDS8(m_pPrivate, kindFlags, stateFlags);
    if (sound == nullptr)
        return nullptr;
    // A sound that could not be listed would have no owner, so it is deleted here.
    if (Failed(m_listSounds.AddTail(sound, static_cast<uint8_t>(kindFlags & 0x1))))
    {
        delete sound;
        return nullptr;
    }
    return sound;
}

ResultCode CSoundEngineDS8::ReleaseSound(CSoundBuffer* sound)
{
    if (sound == nullptr)
        return RESULT_FAIL;
    if (m_listSounds.Find(sound) == nullptr)
        return RESULT_OK;
    // Relies on Find having made the found node the current one.
    m_listSounds.RemoveCurrent(true);
    const ResultCode result = sound->Release();
    delete sound;
    return result;
}

ResultCode CSoundEngineDS8::GetListener(IDirectSound3DListener** listener)
{
    IDirectSoundBuffer* primary = MakePrimary(m_Data.m_pDevice, DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D);
    if (primary == nullptr)
        return RESULT_FAIL;
    void* object = nullptr;
    const HRESULT hr = primary->QueryInterface(IID_IDirectSound3DListener, &object);
    // The listener interface holds its own reference, so the buffer can go before the result is
    // checked.
    primary->Release();
    if (FAILED(hr) || object == nullptr)
        return RESULT_FAIL;
    *listener = static_cast<IDirectSound3DListener*>(object);
    return RESULT_OK;
}

ResultCode CSoundEngineDS8::SetPrimaryFormat(uint16_t channels, uint32_t samplesPerSecond,
                                             uint16_t bitsPerSample)
{
    IDirectSoundBuffer* primary = MakePrimary(m_Data.m_pDevice, DSBCAPS_PRIMARYBUFFER);
    if (primary == nullptr)
        return RESULT_FAIL;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = samplesPerSecond;
    format.wBitsPerSample = bitsPerSample;
    // Bytes per sample frame: 16 bits and 2 channels give 16 / 8 * 2 = 4, and at 44,100 Hz the
    // next line gives 176,400 bytes per second.
    format.nBlockAlign = static_cast<WORD>(bitsPerSample / 8 * channels);
    format.nAvgBytesPerSec = format.nBlockAlign * samplesPerSecond;
    format.cbSize = 0;
    const HRESULT hr = primary->SetFormat(&format);
    primary->Release();
    return FAILED(hr) ? RESULT_FAIL : RESULT_OK;
}

void CSoundEngineDS8::ReleaseDevice()
{
    // The null checks and resets let the destructor call this again after Release without a double
    // release.
    if (m_Data.m_pListener != nullptr)
    {
        m_Data.m_pListener->Release();
        m_Data.m_pListener = nullptr;
    }
    if (m_Data.m_pDevice != nullptr)
    {
        m_Data.m_pDevice->Release();
        m_Data.m_pDevice = nullptr;
    }
}
