#pragma once
// A sound held in one DirectSound secondary buffer, loaded whole from a WAV file.
#include "platform/dsound/dsound.h"
#include "sound/sound_buffer.h"

#include <cstdint>

class CWaveFile;

class CSoundBufferDS8 : public CSoundBuffer
{
public:
    CSoundBufferDS8(CWorldPrivate* privateBlock, uint32_t kindFlags, uint32_t stateFlags);
    ~CSoundBufferDS8() override;

    // Gives back the 3D interface and the buffer, and frees the name.
    ResultCode Release() override;
    // From the pause position when paused, else from the start.
    ResultCode Play() override;
    ResultCode Stop() override;
    // Keeps the play cursor of the first pause and stops.
    ResultCode Pause() override;
    float GetSpeed() override;
    // Frequency = speed x 44,100.
    ResultCode SetSpeed(float speed) override;
    float GetPan() override;
    // Ignored by 3D sounds.
    ResultCode SetPan(float pan) override;
    float GetVolume() override;
    // 0..1 onto 0..-20 dB.
    ResultCode SetVolume(float volume) override;
    bool IsLooping() override;
    // Plays on from where it is with the new flag when playing.
    ResultCode SetLoop(bool looping) override;
    bool IsPlaying() override;
    ResultCode SetPosition(uint32_t byteOffset) override;
    ResultCode Rewind() override;
    // A plain sound takes x as its pan.
    ResultCode Set3DPosition(float x, float y, float z) override;
    ResultCode Set3DVelocity(float x, float y, float z) override;
    // Reads the WAV file into a new buffer; RESULT_FAIL leaves the sound unloaded.
    ResultCode LoadFromFile(const WCHAR* path, bool keepPath) override;

    ResultCode Get3DBuffer(uint32_t bufferNumber, IDirectSound3DBuffer** buffer);
    ResultCode ReleaseBuffer(uint32_t bufferNumber);
    // Restores a lost buffer, trying at most kRestoreTries times.
    static constexpr uint32_t kRestoreTries = 50;
    ResultCode RestoreBuffer(IDirectSoundBuffer* buffer, bool* restored);
    // The whole buffer from the start of the wave's data, the rest silence (or,
    // with repeat, the data again).
    ResultCode FillBuffer(IDirectSoundBuffer* buffer, bool repeat, CWaveFile* wave);

    IDirectSoundBuffer* GetBuffer() const { return m_apBuffers[0]; }
    uint32_t GetBufferSize() const { return m_nBufferSize; }

private:
    static constexpr uint32_t kNoPausePosition = 0xFFFFFFFFu;
    static constexpr uint32_t kBufferCount = 1;

    bool Is3D() const { return (m_nKindFlags & 0x4) != 0; }
    IDirectSound8* Device() const;
    ResultCode FailLoad(CWaveFile* wave);

    IDirectSoundBuffer* m_apBuffers[kBufferCount];
    uint32_t m_nBufferSize;
    IDirectSound3DBuffer* m_p3DBuffer;
    DS3DBUFFER m_3DParameters;
    uint32_t m_nApplyMode;
    uint32_t m_nPausePosition;
};
