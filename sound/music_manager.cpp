/*
 * Keeps a single looping sound taken from the sound engine and decides when its file has to
 * change. Load creates the sound and must come before LoadMusicFile, which fails without one. A
 * switch of file does not start the new music; the next Play does. m_fVolume outlives the files
 * and is set again after each load.
 */
#include "sound/music_manager.h"

#include "core/data_path.h"
#include "core/log.h"
#include "core/param.h"
#include "core/text.h"
#include "core/world_private.h"
#include "sound/sound_buffer.h"
#include "sound/sound_engine.h"
#include "sound/sound_flags.h"

namespace
{
// The file part of a name; "" for null.
const WCHAR* FilePart(const WCHAR* name)
{
    return name != nullptr ? GetFileName(name) : u"";
}
} // namespace

CMusicManager::CMusicManager(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_pMusic(nullptr), m_fVolume(1.0f), m_szFileName()
{
}

// Does not hand the sound back; Release has to be called before.
CMusicManager::~CMusicManager() = default;

ResultCode CMusicManager::Load()
{
    CSoundEngine* engine = GetSoundEngine(m_pPrivate);
    if (engine == nullptr)
        return RESULT_FAIL;
    m_pMusic = engine->CreateSound(SOUND_KIND_MUSIC, 0);
    if (m_pMusic == nullptr)
        return RESULT_FAIL;
    m_pMusic->SetLoop(true);

    const CParam* reader = m_pPrivate->m_pParamPath;
    if (reader != nullptr)
        reader->GetString(u"MUSIC", u"MUSIC_FILE_NAME", u"music.wav", m_szFileName, MAX_PATH);
    else
        StringCopyW(m_szFileName, MAX_PATH, u"music.wav");

    if (Failed(LoadMusicFile(m_szFileName, false)))
    {
        Log(m_pPrivate->m_szLogPath, 0, u"# CMusicManager::Load failed! (\"%s\")\n", m_szFileName);
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CMusicManager::Release()
{
    CSoundEngine* engine = GetSoundEngine(m_pPrivate);
    if (engine != nullptr && m_pMusic != nullptr)
        engine->ReleaseSound(m_pMusic);
    m_pMusic = nullptr;
    return RESULT_OK;
}

bool CMusicManager::IsOtherMusic(const WCHAR* name, bool force) const
{
    const WCHAR* loaded = m_pMusic != nullptr ? m_pMusic->GetName() : nullptr;
    // No name means nothing is loaded, also after a failed load, so the next request tries again.
    if (loaded == nullptr)
        return true;
    if (name == nullptr)
        return !SameTextW(FilePart(m_szFileName), FilePart(loaded));
    // An empty name without force means no change.
    if (name[0] == 0 && !force)
        return false;
    return !SameTextW(FilePart(name), FilePart(loaded));
}

ResultCode CMusicManager::LoadMusicFile(const WCHAR* name, bool force)
{
    if (m_pMusic == nullptr)
        return RESULT_FAIL;
    if (!IsOtherMusic(name, force))
        return RESULT_OK;
    if (name == nullptr || name[0] == 0)
    {
        name = m_szFileName;
        // A forced empty name gets this far even with the configured file loaded, so the
        // comparison is made again with the real name.
        if (!IsOtherMusic(name, false))
            return RESULT_OK;
    }
    // A name that leaves the data folder cannot be opened.
    WCHAR path[MAX_PATH];
    if (!JoinDataFolderName(m_pPrivate->m_szDataFolder, name, path, MAX_PATH))
        return RESULT_FAIL;
    if (Failed(m_pMusic->LoadFromFile(path, false)))
        return RESULT_FAIL;
    // Loading puts the sound back to full volume.
    m_pMusic->SetVolume(m_fVolume);
    return RESULT_OK;
}

void CMusicManager::Play(float volume, bool stopWhenSilent)
{
    if (volume != -1.0f)
        m_fVolume = volume;
    if (GetSoundEngine(m_pPrivate) == nullptr || m_pMusic == nullptr)
        return;
    m_pMusic->SetVolume(m_fVolume);
    const bool playing = m_pMusic->IsPlaying();
    // Silent music goes on running unless asked to stop, so it comes back at its current place and
    // not from the start.
    if (m_fVolume == 0.0f)
    {
        if (playing && stopWhenSilent)
            m_pMusic->Stop();
    }
    else if (!playing)
    {
        m_pMusic->Play();
    }
}
