// The profile files of the save folder and the default profile of the archive.
#include "core/format_string.h"
#include "core/log.h"
#include "core/stream_file.h"
#include "game/saves/profile_format.h"
#include "game/saves/save_folder_file.h"
#include "game/world/hidden_objects_world.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void CloseAndDelete(CStream* stream)
{
    stream->Close();
    delete stream;
}

// The whole file, or false when it does not open or read.
bool ReadWholeFile(const WCHAR* path, std::vector<uint8_t>* bytes)
{
    CStreamFile stream(STREAM_READ, path);
    if (Failed(stream.Open()))
        return false;
    int32_t size = -1;
    if (stream.Seek(0, STREAM_SEEK_END))
        size = stream.Tell();
    bool read = size >= 0 && stream.Seek(0, STREAM_SEEK_SET);
    if (read)
    {
        bytes->resize(static_cast<size_t>(size));
        read = size == 0 || stream.Read(bytes->data(), 1, static_cast<uint32_t>(size));
    }
    stream.Close();
    return read;
}

// The record of the mode and slot and the path of its file (folders made with create), or null for the
// bonus mode, a slot past the last or a world without its data.
ProfileData* ProfileFile(CHiddenObjectsWorld* world, uint32_t mode, uint32_t slot, uint8_t create,
                         WCHAR* path)
{
    HiddenObjectsGameData* data = world->GameData();
    WCHAR name[MAX_PATH];
    uint32_t index = 0;
    if (data == nullptr || !ProfileRecordIndex(mode, slot, &index) || !FormProfileFileName(mode, slot, name))
        return nullptr;
    world->GetSaveFilePath(name, create, path);
    return &data->m_aProfiles[index];
}

// The file there is kept beside before anything can write the slot again, and the slot says so; what
// was read stays (times, completion), but a game whose file is gone cannot go on.
void KeepUnreadableProfile(CHiddenObjectsWorld* world, uint32_t mode, uint32_t slot, const WCHAR* path,
                           ProfileData* record)
{
    world->KeepUnreadableFile(u"OnLoadProfile", path);
    world->m_abProfileDamaged[mode][slot] = 1;
    record->m_bStarted = 0;
}
} // namespace

ResultCode CHiddenObjectsWorld::OnLoadProfile(uint32_t mode, uint32_t slot, uint8_t full)
{
    WCHAR path[MAX_PATH];
    ProfileData* record = ProfileFile(this, mode, slot, 0, path);
    if (record == nullptr)
        return RESULT_FAIL;
    CStreamFile stream(STREAM_READ, path);
    ResultCode result = stream.Open();
    if (!Failed(result))
    {
        result = LoadProfile(&stream, record, full, 0);
        stream.Close();
    }
    // Another construction's file, a cut or a damaged one, found at the start or only when its game
    // goes on.
    if (Failed(result) && SavedFileSize(path) >= 0)
        KeepUnreadableProfile(this, mode, slot, path, record);
    return result;
}

ResultCode CHiddenObjectsWorld::OnSaveProfile(uint32_t mode, uint32_t slot)
{
    WCHAR path[MAX_PATH];
    const ProfileData* record = ProfileFile(this, mode, slot, 1, path);
    if (record == nullptr)
        return RESULT_FAIL;
    CSaveFile file(path);
    ResultCode result = file.Open();
    if (!Failed(result))
        result = SaveProfile(&file, record);
    if (!Failed(result))
        result = file.Commit();
    file.Close();
    const HiddenObjectsGameData* data = GameData();
    const bool current = data->m_nPlayMode == mode && data->m_nProfileSlot == slot;
    if (Failed(result))
    {
        // The old file stays whole; the game plays on and the next save that works writes it all.
        if (current)
            m_bProfilePending = 1;
        Log(m_pPrivate->m_szLogPath, 1,
            u"# CHiddenObjectsWorld::OnSaveProfile failed! \"%s\" cannot be written\n", path);
        TellSaveFailed();
        return RESULT_FAIL;
    }
    if (current)
        m_bProfilePending = 0;
    // A good file now stands where a damaged one was.
    if (mode < PROFILE_MODE_COUNT && slot < PROFILE_SLOT_COUNT)
        m_abProfileDamaged[mode][slot] = 0;
    RetryPendingSaves();
    ClearSaveFailure();
    return RESULT_OK;
}

void CHiddenObjectsWorld::RetryPendingSaves()
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return;
    if (m_bOptionsPending)
        SaveOptions();
    const ProfileData* record = CurrentRecord();
    if (m_bProfilePending && record != nullptr && record->m_bStarted && data->m_nProfileSlot == m_nGameSlot &&
        (data->m_nPlayMode == PLAY_MODE_NORMAL || data->m_nPlayMode == PLAY_MODE_TIMED))
        OnSaveProfile(data->m_nPlayMode, data->m_nProfileSlot);
}

bool CHiddenObjectsWorld::IsProfileDamaged(uint32_t slot) const
{
    return slot < PROFILE_SLOT_COUNT &&
           (m_abProfileDamaged[PLAY_MODE_NORMAL][slot] || m_abProfileDamaged[PLAY_MODE_TIMED][slot]);
}

ResultCode CHiddenObjectsWorld::SaveCurrentProfile(uint32_t slot, uint32_t mode)
{
    HiddenObjectsGameData* data = GameData();
    if (data != nullptr && data->m_nPlayMode == PLAY_MODE_BONUS)
        return RESULT_OK;
    return OnSaveProfile(mode, slot);
}

ResultCode CHiddenObjectsWorld::OnLoadVirginProfile(uint32_t mode, uint32_t slot)
{
    HiddenObjectsGameData* data = GameData();
    uint32_t index = 0;
    if (data == nullptr || !ProfileRecordIndex(mode, slot, &index))
        return RESULT_FAIL;
    WCHAR name[MAX_PATH];
    FormatStringN(name, MAX_PATH, u"%s_profile.full.raw", data->m_szRawFolder);
    CStream* stream = OpenConstructionFile(name, u"OnLoadVirginProfile");
    if (stream == nullptr)
        return RESULT_FAIL;

    ProfileData* record = &data->m_aProfiles[index];
    const uint8_t completed = record->m_bCompleted;
    ProfileData scratch = {};
    std::vector<PlayTime> times(m_nLevelCount, PlayTime{0.0f, 0, 0});
    scratch.m_pLevelTimes = times.data();
    const ResultCode result = LoadProfile(stream, &scratch, 1, 1);
    CopyProfileData(record, &scratch, m_nLevelCount);
    record->m_bCompleted = completed;
    CloseAndDelete(stream);
    return result;
}

void CHiddenObjectsWorld::DeleteProfile(uint32_t mode, uint32_t slot, uint8_t clearName)
{
    HiddenObjectsGameData* data = GameData();
    uint32_t index = 0;
    if (data == nullptr || !ProfileRecordIndex(mode, slot, &index))
        return;
    // The bonus mode has no file: the timed one of the slot stays.
    WCHAR name[MAX_PATH];
    if (FormProfileFileName(mode, slot, name))
    {
        WCHAR path[MAX_PATH];
        GetSaveFilePath(name, 0, path);
        if (!RemoveSavedFile(path))
            Log(m_pPrivate->m_szLogPath, 1,
                u"# CHiddenObjectsWorld::DeleteProfile failed! \"%s\" cannot be removed\n", path);
        m_abProfileDamaged[mode][slot] = 0;
    }
    // A save of the erased game that failed earlier is not caught up.
    if (data->m_nPlayMode == mode && data->m_nProfileSlot == slot)
        m_bProfilePending = 0;
    if (clearName)
        std::memset(data->m_aszProfileNames[slot], 0, sizeof(data->m_aszProfileNames[slot]));
    ProfileData* record = &data->m_aProfiles[index];
    ResetProfileData(record, m_nLevelCount);
    std::memset(record->m_abTutorial, 0, sizeof(record->m_abTutorial));
    if (!clearName)
        return;
    // The whole profile goes: nothing of its finished games stays shown until the next start.
    record->m_bCompleted = 0;
    record->m_BestTime = PlayTimeNone();
    record->m_nHour = record->m_nMinute = record->m_nSecond = 0;
    record->m_nYear = 0;
    record->m_nMonth = record->m_nDay = 0;
    SaveChangedOptions();
}

ResultCode CHiddenObjectsWorld::SaveProfileRecord(uint32_t mode, uint32_t slot)
{
    WCHAR path[MAX_PATH];
    const ProfileData* found = ProfileFile(this, mode, slot, 1, path);
    if (found == nullptr || (m_nLevelCount > 0 && found->m_pLevelTimes == nullptr))
        return RESULT_FAIL;
    const ProfileData& record = *found;
    HiddenObjectsGameData* data = GameData();
    std::vector<uint8_t> old;
    const size_t recordEnd = PROFILE_HEAD_SIZE + PROFILE_RECORD_FIXED_SIZE +
                             static_cast<size_t>(m_nLevelCount) * PROFILE_PLAY_TIME_SIZE;
    if (!ReadWholeFile(path, &old) || old.size() < recordEnd)
        return RESULT_FAIL;

    // The file must be one of this construction: the same head as a save now would write.
    const ProfileHead head = {m_nLevelCount, m_nTooltipCount, data->m_nPartTotal, data->m_nParamTotal};
    CSaveFile file(path);
    bool written = !Failed(file.Open()) && WriteProfileHead(&file, head);
    static_assert(sizeof(ProfileHead) + sizeof(PROFILE_VERSION) == PROFILE_HEAD_SIZE, "packed head");
    uint8_t expected[PROFILE_HEAD_SIZE] = {};
    std::memcpy(expected, &PROFILE_VERSION, sizeof(PROFILE_VERSION));
    std::memcpy(expected + 2, &head, sizeof(head));
    written = written && std::memcmp(expected, old.data(), PROFILE_HEAD_SIZE) == 0 &&
              WriteProfileRecord(&file, record, m_nLevelCount) &&
              (old.size() == recordEnd ||
               file.Write(old.data() + recordEnd, 1, static_cast<uint32_t>(old.size() - recordEnd))) &&
              !Failed(file.Commit());
    file.Close();
    if (!written)
    {
        Log(m_pPrivate->m_szLogPath, 1,
            u"# CHiddenObjectsWorld::SaveProfileRecord failed! \"%s\" cannot be written\n", path);
        TellSaveFailed();
        return RESULT_FAIL;
    }
    return RESULT_OK;
}
