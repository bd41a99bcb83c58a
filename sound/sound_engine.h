#pragma once
// The world's audio module, neutral to the back end: it makes the sounds and
// keeps every one it made in a list, deleting what is left when it is released.
#include "core/ref_count_list.h"
#include "core/result.h"
#include "core/world_module.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class CSoundBuffer;
struct CWorldPrivate;

class CSoundEngine : public CWorldModule
{
public:
    explicit CSoundEngine(CWorldPrivate* privateBlock);
    // Frees the list's nodes; the sounds are not touched.
    ~CSoundEngine() override;

    ResultCode Load(HWND window) override;
    // Releases and deletes every sound still listed.
    ResultCode Release() override;
    // A new empty sound holding both flag words, or null.
    virtual CSoundBuffer* CreateSound(uint32_t kindFlags, uint32_t stateFlags) = 0;
    // Releases and deletes a listed sound; one that is not listed is left alone.
    virtual ResultCode ReleaseSound(CSoundBuffer* sound) = 0;

    CWorldPrivate* m_pPrivate;
    // Node flag: bit 0 of the sound's kind flags.
    CRefCountList m_listSounds;
};

// The world's audio module as a sound engine, or null.
CSoundEngine* GetSoundEngine(const CWorldPrivate* privateBlock);
