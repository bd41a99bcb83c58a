#pragma once
// One sound: a whole WAV sample with play, pause, stop, looping, speed, pan and
// volume, and for 3D sounds a position and a velocity. Volume runs from 0 to 1
// (0 to -20 dB), pan from -1 (left) to 1 (right), speed is relative to 44,100 Hz.
// Sounds are made and given back by the sound engine.
#include "core/base_object.h"
#include "core/packer.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

struct CWorldPrivate;

class CSoundBuffer : public CBaseObject
{
public:
    CSoundBuffer(CWorldPrivate* privateBlock, uint32_t kindFlags, uint32_t stateFlags);
    // Frees the name.
    ~CSoundBuffer() override;

    virtual ResultCode Load();
    // Frees the name.
    virtual ResultCode Release();
    virtual ResultCode Play() = 0;
    virtual ResultCode Stop() = 0;
    virtual ResultCode Pause() = 0;
    virtual float GetSpeed() = 0;
    virtual ResultCode SetSpeed(float speed) = 0;
    virtual float GetPan() = 0;
    virtual ResultCode SetPan(float pan) = 0;
    virtual float GetVolume() = 0;
    virtual ResultCode SetVolume(float volume) = 0;
    virtual bool IsLooping() = 0;
    virtual ResultCode SetLoop(bool looping) = 0;
    virtual bool IsPlaying() = 0;
    virtual ResultCode SetPosition(uint32_t byteOffset) = 0;
    virtual ResultCode Rewind() = 0;
    virtual ResultCode Set3DPosition(float x, float y, float z) = 0;
    virtual ResultCode Set3DVelocity(float x, float y, float z) = 0;
    // The base loaders only record a name; they make no sound data.
    // Keeps the file part of the name.
    virtual ResultCode LoadFromAddress(const void* address, uint32_t size, const WCHAR* name);
    // Keeps the name of the archive's entry found last.
    virtual ResultCode LoadFromPacker(PackerRecord* archive);
    // Keeps the path as the world's resource name offset says: -1 the file part
    // (or the whole path with keepPath), n the path from its character n on.
    virtual ResultCode LoadFromFile(const WCHAR* path, bool keepPath);
    virtual ResultCode Reserved22(void* argument);

    // The recorded name, or null.
    const WCHAR* GetName() const { return m_szName; }
    uint32_t GetKindFlags() const { return m_nKindFlags; }
    uint32_t GetStateFlags() const { return m_nStateFlags; }

protected:
    // Replaces the recorded name with a copy of the text (null: none).
    void SetName(const WCHAR* name);

    CWorldPrivate* m_pPrivate;
    uint32_t m_nKindFlags;
    uint32_t m_nStateFlags;
    WCHAR* m_szName;
};
