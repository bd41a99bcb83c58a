#pragma once
// Fake sounds behind a fake audio engine: a world's sound table whose entries count their plays and stops.
#include "core/world_module.h"
#include "game/world/hidden_objects_world.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"

#include <memory>
#include <vector>

// Counts its plays and stops; playing until stopped.
class FakeSound : public CSoundBuffer
{
public:
    explicit FakeSound(CWorldPrivate* privateBlock) : CSoundBuffer(privateBlock, 0, 0) {}
    ResultCode Play() override
    {
        ++m_nPlays;
        m_bPlaying = true;
        return RESULT_OK;
    }
    ResultCode Stop() override
    {
        ++m_nStops;
        m_bPlaying = false;
        return RESULT_OK;
    }
    ResultCode Pause() override { return RESULT_OK; }
    float GetSpeed() override { return 1.0f; }
    ResultCode SetSpeed(float) override { return RESULT_OK; }
    float GetPan() override { return 0.0f; }
    ResultCode SetPan(float) override { return RESULT_OK; }
    float GetVolume() override { return 1.0f; }
    ResultCode SetVolume(float) override { return RESULT_OK; }
    bool IsLooping() override { return false; }
    ResultCode SetLoop(bool) override { return RESULT_OK; }
    bool IsPlaying() override { return m_bPlaying; }
    ResultCode SetPosition(uint32_t) override { return RESULT_OK; }
    ResultCode Rewind() override { return RESULT_OK; }
    ResultCode Set3DPosition(float, float, float) override { return RESULT_OK; }
    ResultCode Set3DVelocity(float, float, float) override { return RESULT_OK; }

    uint32_t m_nPlays = 0;
    uint32_t m_nStops = 0;
    bool m_bPlaying = false;
};

class FakeAudio : public CWorldModule
{
public:
    ResultCode Load(HWND) override { return RESULT_OK; }
    ResultCode Release() override { return RESULT_OK; }
};

// A table of n loaded fake sounds set into the world, taken back out when it goes.
class FakeSoundTable
{
public:
    FakeSoundTable(CHiddenObjectsWorld* world, uint16_t count);
    ~FakeSoundTable();
    FakeSound* Sound(uint16_t index) { return m_sounds[index].get(); }
    CSoundsManager* Manager() { return m_pManager.get(); }

private:
    CHiddenObjectsWorld* m_pWorld;
    FakeAudio m_audio;
    std::unique_ptr<CSoundsManager> m_pManager;
    std::vector<std::unique_ptr<FakeSound>> m_sounds;
};
