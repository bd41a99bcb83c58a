#pragma once
// The game's table of sound effects, read from "_sounds.ascii.ucs2.raw". A
// sound is named by its index in the table, loaded from its WAV file under the
// data folder the first time it is asked for, and unloaded by the scene-change
// pass when the scene that follows did not ask for it.
#include "core/base_object.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>
#include <vector>

class CSoundBuffer;
class CStream;
struct CWorldPrivate;

// Entry states.
constexpr uint32_t SOUND_ENTRY_UNLOADED = 0;
constexpr uint32_t SOUND_ENTRY_USED = 1;   // loaded, asked for since the last pass
constexpr uint32_t SOUND_ENTRY_UNUSED = 2; // loaded, not asked for since the last pass
constexpr uint32_t SOUND_ENTRY_KEPT = 3;   // loaded, kept by a level through scene changes
// The pass leaves a kept entry (or any other state) alone.

struct SoundEntry
{
    CSoundBuffer* m_pSound;
    uint32_t m_nState;
};

class CSoundsManager : public CBaseObject
{
public:
    explicit CSoundsManager(CWorldPrivate* privateBlock);
    // Frees the entry array; the sounds go back with the engine.
    ~CSoundsManager() override;

    virtual ResultCode Load();
    // Stops every entry's sound and empties the table.
    virtual ResultCode Release();

    // Reads the table named from the prefix through the world's OpenFile.
    ResultCode OnRawSounds(const WCHAR* prefix);
    // Reads a table from an open stream and makes one unloaded entry per name.
    ResultCode ReadSoundTable(CStream* stream);
    // Loads the entry when it is not, sets its looping and the stored volume,
    // and marks it asked for.
    ResultCode AddSound(uint16_t index, bool loop);
    // The entry's sound (entry 0's past the end; null for an empty table).
    CSoundBuffer* GetSound(uint16_t index) const;
    // Marks a loaded entry kept (entry 0's past the end); false when it is not loaded.
    bool Keep(uint16_t index);
    // The scene-change pass.
    void ReleaseUnused();
    // -1 keeps the stored volume. Applied to the loaded, not asked-for entries that are not music.
    void SetVolume(float volume);
    void ApplyVolume(float volume);

    // The entry's name, or null past the end.
    const WCHAR* GetName(uint16_t index) const;

    CWorldPrivate* m_pPrivate;
    SoundEntry* m_pEntries;
    std::vector<WCHAR> m_aNameChars;
    std::vector<uint16_t> m_aNameOffsets;
    uint16_t m_nEntryCount;
    float m_fVolume;

private:
    void ApplyToUnused(float volume);
    void FreeEntries();
};
