/*
 * Holds one entry per name in the sound table and moves it through its states. ReadSoundTable
 * gives each entry an empty sound from the engine, AddSound loads it on demand and marks it used,
 * and ReleaseUnused turns used into unused and unloads what was unused already. A sound thus
 * outlives one pass after its last request and goes at the second. The entries only point at
 * sounds the engine owns, so they must not be used once the engine has released them.
 */
#include "sound/sounds_manager.h"

#include "core/data_path.h"
#include "core/log.h"
#include "core/managed_world.h"
#include "core/stream.h"
#include "core/stubs.h"
#include "core/text.h"
#include "core/world_private.h"
#include "sound/sound_buffer.h"
#include "sound/sound_engine.h"
#include "sound/sound_flags.h"
#include "sound/sound_table.h"

#include <new>

namespace
{
constexpr const WCHAR* kTableName = u"_sounds.ascii.ucs2.raw";
} // namespace

CSoundsManager::CSoundsManager(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_pEntries(nullptr), m_nEntryCount(0), m_fVolume(1.0f)
{
}

CSoundsManager::~CSoundsManager()
{
    // Unlike Release, this reads no entry, so it works even after the engine has deleted the
    // sounds.
    delete[] m_pEntries;
}

ResultCode CSoundsManager::Load()
{
    return StubReturnZero();
}

ResultCode CSoundsManager::Release()
{
    FreeEntries();
    m_aNameChars.clear();
    m_aNameOffsets.clear();
    return RESULT_OK;
}

ResultCode CSoundsManager::OnRawSounds(const WCHAR* prefix)
{
    CManagedWorld* world =
        m_pPrivate != nullptr ? dynamic_cast<CManagedWorld*>(m_pPrivate->m_pWorld) : nullptr;
    if (world == nullptr)
        return RESULT_FAIL;
    const WCHAR* folder = prefix != nullptr ? prefix : u"";
    WCHAR name[MAX_PATH];
    name[0] = 0;
    const uint32_t source = world->GetFileSource();
    // For these two sources the name stays relative; for others the data folder goes in front. The
    // prefix is joined directly to the file name, so "a" gives "a_sounds.ascii.ucs2.raw".
    if (source != STORAGE_STATIC && source != STORAGE_ARCHIVE)
        StringCopyW(name, MAX_PATH, m_pPrivate->m_szDataFolder);
    StringAppendW(name, MAX_PATH, folder);
    StringAppendW(name, MAX_PATH, kTableName);

    CStream* stream = world->OpenFile(name, 0);
    if (stream == nullptr)
    {
        Log(m_pPrivate->m_szLogPath, 0, u"# CSoundsManager::OnRawSounds failed! \"%s\" is missing !!!\n",
            name);
        return RESULT_FAIL;
    }
    const ResultCode result = ReadSoundTable(stream);
    // The opened stream belongs to this method, which closes and deletes it whether or not the
    // read worked.
    stream->Close();
    delete stream;
    return result;
}

ResultCode CSoundsManager::ReadSoundTable(CStream* stream)
{
    // Must come before FreeEntries: a failed read leaves names and entries as they were, so the
    // old table goes on working.
    if (Failed(ReadSoundTableFile(stream, m_aNameChars, m_aNameOffsets)))
        return RESULT_FAIL;
    const uint32_t nameCount = static_cast<uint32_t>(m_aNameOffsets.size());

    FreeEntries();
    CSoundEngine* engine = GetSoundEngine(m_pPrivate);
    if (engine == nullptr)
        return RESULT_FAIL;
    if (nameCount == 0)
        return RESULT_OK;
    m_pEntries = new (std::nothrow) SoundEntry[nameCount]();
    if (m_pEntries == nullptr)
        return RESULT_FAIL;
    for (uint32_t i = 0; i < nameCount; ++i)
    {
        CSoundBuffer* sound = engine->CreateSound(0, 0);
        if (sound == nullptr)
            return RESULT_FAIL;
        m_pEntries[i].m_pSound = sound;
        m_pEntries[i].m_nState = SOUND_ENTRY_UNLOADED;
        // The count grows only after an entry is filled, so a failure midway leaves no entry
        // without a sound within the count. The table limit of 65,535 names is also the largest
        // value this 16-bit count can hold.
        m_nEntryCount = static_cast<uint16_t>(i + 1);
    }
    return RESULT_OK;
}

ResultCode CSoundsManager::AddSound(uint16_t index, bool loop)
{
    if (GetSoundEngine(m_pPrivate) == nullptr)
        return RESULT_FAIL;
    if (index >= m_nEntryCount)
    {
        Log(m_pPrivate->m_szLogPath, 1, u"# CSoundsManager::AddSound failed! invalid index !!!\n");
        return RESULT_FAIL;
    }
    SoundEntry& entry = m_pEntries[index];
    CSoundBuffer* sound = entry.m_pSound;
    // Only an entry not asked for since the last pass takes a new looping flag here; a used or
    // kept one keeps what it has.
    if (entry.m_nState == SOUND_ENTRY_UNUSED && sound->IsLooping() != loop)
        sound->SetLoop(loop);
    if (entry.m_nState == SOUND_ENTRY_UNLOADED)
    {
        // A name that leaves the data folder is refused as a missing file.
        WCHAR path[MAX_PATH];
        const bool named = JoinDataFolderName(m_pPrivate->m_szDataFolder, GetName(index), path, MAX_PATH);
        sound->SetLoop(loop);
        if (!named || Failed(sound->LoadFromFile(path, false)))
        {
            // The refused name is joined again by plain appending, only so that the log can show
            // it.
            if (!named)
            {
                StringCopyW(path, MAX_PATH, m_pPrivate->m_szDataFolder);
                StringAppendW(path, MAX_PATH, GetName(index));
            }
            Log(m_pPrivate->m_szLogPath, 0, u"# CSoundsManager::AddSound failed! \"%s\" is missing !!!\n",
                path);
            // Staying unloaded means the next request tries the file again.
            entry.m_nState = SOUND_ENTRY_UNLOADED;
            sound->Stop();
            sound->Release();
            return RESULT_FAIL;
        }
        // Music starts as soon as it is loaded, unless the stored volume is 0; other sounds wait
        // for a separate Play.
        if ((sound->GetKindFlags() & SOUND_KIND_MUSIC) != 0 && m_fVolume != 0.0f)
            sound->Play();
    }
    sound->SetVolume(m_fVolume);
    entry.m_nState = SOUND_ENTRY_USED;
    return RESULT_OK;
}

CSoundBuffer* CSoundsManager::GetSound(uint16_t index) const
{
    if (m_nEntryCount == 0)
        return nullptr;
    // With 3 entries, index 7 gives entry 0, so a caller gets null only when the table is empty.
    return m_pEntries[index < m_nEntryCount ? index : 0].m_pSound;
}

bool CSoundsManager::Keep(uint16_t index)
{
    if (m_nEntryCount == 0)
        return false;
    SoundEntry& entry = m_pEntries[index < m_nEntryCount ? index : 0];
    if (entry.m_nState == SOUND_ENTRY_UNLOADED)
        return false;
    // The mark lasts until AddSound is called for the entry, which sets it back to used.
    entry.m_nState = SOUND_ENTRY_KEPT;
    return true;
}

void CSoundsManager::ReleaseUnused()
{
    if (GetSoundEngine(m_pPrivate) == nullptr)
        return;
    for (uint32_t i = 0; i < m_nEntryCount; ++i)
    {
        SoundEntry& entry = m_pEntries[i];
        // An entry moves one state per pass. Release gives up the buffer but the sound object
        // stays, ready for AddSound to load again.
        if (entry.m_nState == SOUND_ENTRY_UNUSED)
        {
            entry.m_nState = SOUND_ENTRY_UNLOADED;
            entry.m_pSound->Stop();
            entry.m_pSound->Release();
        }
        else if (entry.m_nState == SOUND_ENTRY_USED)
        {
            entry.m_nState = SOUND_ENTRY_UNUSED;
        }
    }
}

void CSoundsManager::SetVolume(float volume)
{
    // After SetVolume(0.5), a call with -1 applies 0.5 again.
    if (volume != -1.0f)
        m_fVolume = volume;
    ApplyToUnused(m_fVolume);
}

void CSoundsManager::ApplyVolume(float volume)
{
    // The value is not stored, so a later AddSound or SetVolume(-1) goes back to m_fVolume.
    ApplyToUnused(volume);
}

const WCHAR* CSoundsManager::GetName(uint16_t index) const
{
    if (index >= m_aNameOffsets.size())
        return nullptr;
    // Points into m_aNameChars, so the name is valid only until the table is read again or
    // released.
    return m_aNameChars.data() + m_aNameOffsets[index];
}

void CSoundsManager::ApplyToUnused(float volume)
{
    for (uint32_t i = 0; i < m_nEntryCount; ++i)
    {
        const SoundEntry& entry = m_pEntries[i];
        if (entry.m_nState == SOUND_ENTRY_UNUSED && (entry.m_pSound->GetKindFlags() & SOUND_KIND_MUSIC) == 0)
            entry.m_pSound->SetVolume(volume);
    }
}

void CSoundsManager::FreeEntries()
{
    // The sounds live on in the engine's list after the entries go, so they are stopped while the
    // pointers are still at hand.
    for (uint32_t i = 0; i < m_nEntryCount; ++i)
        m_pEntries[i].m_pSound->Stop();
    delete[] m_pEntries;
    // Null and a zero count make a second call do nothing and keep the destructor from deleting
    // the array twice.
    m_pEntries = nullptr;
    m_nEntryCount = 0;
}
