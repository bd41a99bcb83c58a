// The nine progress records: their level-time tables, resets, copies, best times and the time of play.
#include "game/saves/profile_format.h"
#include "game/saves/save_folder.h"
#include "game/saves/save_folder_file.h"
#include "game/world/hidden_objects_world.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void CHiddenObjectsWorld::ResetProfileData(ProfileData* record, uint32_t levelCount)
{
    record->m_bStarted = 0;
    record->m_bFinished = 0;
    record->m_bSent = 0;
    std::memset(record->m_abReserved, 0, sizeof(record->m_abReserved));
    record->m_PlayTime = PlayTimeNone();
    if (record->m_pLevelTimes != nullptr)
        std::fill(record->m_pLevelTimes, record->m_pLevelTimes + levelCount, PlayTimeNone());
}

void CHiddenObjectsWorld::CopyProfileData(ProfileData* destination, const ProfileData* source,
                                          uint32_t levelCount)
{
    destination->m_bCompleted = source->m_bCompleted;
    destination->m_PlayTime = source->m_PlayTime;
    if (destination->m_pLevelTimes != nullptr && source->m_pLevelTimes != nullptr)
        std::copy(source->m_pLevelTimes, source->m_pLevelTimes + levelCount, destination->m_pLevelTimes);
}

ResultCode CHiddenObjectsWorld::KeepBestTime(ProfileData* record)
{
    if (!IsPlayTimeNone(record->m_BestTime) && ComparePlayTime(record->m_PlayTime, record->m_BestTime) > 0)
        return RESULT_FAIL;
    record->m_BestTime = record->m_PlayTime;
    return RESULT_OK;
}

void CHiddenObjectsWorld::AddPlayTime(uint32_t mode, uint32_t slot)
{
    HiddenObjectsGameData* data = GameData();
    uint32_t index = 0;
    if (data == nullptr || !ProfileRecordIndex(mode, slot, &index))
        return;
    ProfileData& record = data->m_aProfiles[index];
    const double ticks = m_pPrivate->m_dTimerFactor;
    AddPlayTicks(&record.m_PlayTime, ticks);
    if (record.m_pLevelTimes != nullptr && m_nCurrentLevel >= 0 &&
        static_cast<uint32_t>(m_nCurrentLevel) < m_nLevelCount)
        AddPlayTicks(&record.m_pLevelTimes[m_nCurrentLevel], ticks);
}

ResultCode CHiddenObjectsWorld::PrepareProfiles()
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return RESULT_FAIL;
    ReleaseProfiles();
    // Saves that a kill cut short left their temporary files; the files they were to replace stay whole.
    ClearSaveLeftovers(this);
    for (ProfileData& record : data->m_aProfiles)
    {
        record.m_pLevelTimes =
            static_cast<PlayTime*>(std::calloc(std::max(m_nLevelCount, 1u), sizeof(PlayTime)));
        if (record.m_pLevelTimes == nullptr)
            return RESULT_OUT_OF_MEMORY;
        std::fill(record.m_pLevelTimes, record.m_pLevelTimes + m_nLevelCount, PlayTimeNone());
        record.m_PlayTime = PlayTimeNone();
        record.m_BestTime = PlayTimeNone();
    }
    // A slot without a valid file keeps its record as prepared.
    for (uint32_t slot = 0; slot < PROFILE_SLOT_COUNT; ++slot)
    {
        ReadProfileAtStart(PLAY_MODE_NORMAL, slot);
        ReadProfileAtStart(PLAY_MODE_TIMED, slot);
    }
    return RESULT_OK;
}

void CHiddenObjectsWorld::ReadProfileAtStart(uint32_t mode, uint32_t slot)
{
    WCHAR name[MAX_PATH];
    WCHAR path[MAX_PATH];
    if (!FormProfileFileName(mode, slot, name))
        return;
    GetSaveFilePath(name, 0, path);
    m_abProfileDamaged[mode][slot] = 0;
    // An empty file is unreadable like any other: only the player's erase removes a profile.
    if (SavedFileSize(path) < 0)
    {
        // A file kept beside by an earlier run still says that the slot could not be read.
        m_abProfileDamaged[mode][slot] = HasDamagedFile(path) ? 1 : 0;
        return;
    }
    // A file that does not load is kept beside and marks the slot.
    OnLoadProfile(mode, slot, 0);
}

void CHiddenObjectsWorld::ReleaseProfiles()
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return;
    for (ProfileData& record : data->m_aProfiles)
    {
        std::free(record.m_pLevelTimes);
        record.m_pLevelTimes = nullptr;
    }
}
