// The profile file body: the head that names the construction, the progress record and, behind it, the
// world at the moment of saving with the blocks of every element that keeps its state.
#include "core/log.h"
#include "game/levels/level.h"
#include "game/saves/profile_format.h"
#include "game/saves/profile_io.h"
#include "game/saves/short_read_stream.h"
#include "game/world/hidden_objects_world.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"
#include "present/strings_manager.h"

#include <vector>

namespace
{
constexpr const WCHAR* MISSING_STRING_TEXT = u"MISSING STRING !!!";

// The fields 14 to 16: where the game stands.
struct ProfilePlace
{
    int32_t m_nCurrentLevel;
    int32_t m_nNextLevel;
    int32_t m_nNextParam;
};

// The record's fields 6 to 13 into a copy: the record itself changes only once the place behind it is
// known to be sound (or on a short read, which keeps what was read).
struct RecordCopy
{
    ProfileData m_Record;
    // Kept apart from m_Record, whose m_pLevelTimes still points at the live table: reading
    // through that pointer would change the record at once.
    std::vector<PlayTime> m_aLevelTimes;
};

// Reads in exactly the order WriteProfileRecord writes, since nothing in the file marks where a
// field begins. The chain stops at the first short read: fields before it hold the file's values,
// those after it keep what the caller put into the copy, which LoadProfile fills from the live
// record.
bool ReadRecord(CStream* stream, RecordCopy* copy)
{
    ProfileData& r = copy->m_Record;
    if (!(ReadItem(stream, &r.m_bStarted) && ReadItem(stream, &r.m_bFinished) &&
          ReadItem(stream, &r.m_bSent) && ReadPlayTime(stream, &r.m_PlayTime) &&
          ReadPlayTime(stream, &r.m_BestTime) && ReadItem(stream, &r.m_nHour) &&
          ReadItem(stream, &r.m_nMinute) && ReadItem(stream, &r.m_nSecond) && ReadItem(stream, &r.m_nYear) &&
          ReadItem(stream, &r.m_nMonth) && ReadItem(stream, &r.m_nDay) && ReadItem(stream, &r.m_bCompleted) &&
          stream->Read(r.m_abTutorial, 1, PROFILE_TUTORIAL_COUNT)))
        return false;
    for (PlayTime& time : copy->m_aLevelTimes)
    {
        if (!ReadPlayTime(stream, &time))
            return false;
    }
    return true;
}

void ApplyRecord(const RecordCopy& copy, ProfileData* record)
{
    // The struct assignment overwrites every member, so the table pointer is put back and the
    // times go into the record's own table, which needs room for every time in the copy.
    PlayTime* times = record->m_pLevelTimes;
    *record = copy.m_Record;
    record->m_pLevelTimes = times;
    for (size_t i = 0; i < copy.m_aLevelTimes.size(); ++i)
        times[i] = copy.m_aLevelTimes[i];
}

// Both ends are inclusive. With 20 levels, a place of -1 or 20 passes while -2 and 21 do not.
bool IsInRange(int32_t value, int32_t last)
{
    return value >= -1 && value <= last;
}
} // namespace

// Writes the head, record, place, widget states and, while a level is being played, the snapshots.
// LoadProfile reads the same sequence, and no tags or lengths are written between the blocks here,
// so the two must change together. A failure leaves what was already written in the stream;
// OnSaveProfile commits its file only after success.
ResultCode CHiddenObjectsWorld::SaveProfile(CStream* stream, const ProfileData* record)
{
    HiddenObjectsGameData* data = GameData();
    // Checked before the first write, because each of these is used unconditionally further down.
    if (data == nullptr || record == nullptr || (m_nLevelCount > 0 && record->m_pLevelTimes == nullptr) ||
        m_pPopupWaiting == nullptr || m_pPopupIngame == nullptr || m_pHint == nullptr ||
        m_pToolbar == nullptr || m_pGameTimer == nullptr)
        return RESULT_FAIL;
    // Past the last level the adventure is over: there is no level to keep a snapshot of.
    const bool over = m_nCurrentLevel == static_cast<int32_t>(m_nLevelCount);
    const bool playing = m_nCurrentLevel != -1 && !over;
    // A current level below -1 also counts as playing, and the first test refuses it before the
    // cast to unsigned.
    if (playing && (m_nCurrentLevel < 0 || static_cast<uint32_t>(m_nCurrentLevel) >= m_nLevelCount ||
                    m_ppLevels[m_nCurrentLevel] == nullptr))
        return RESULT_FAIL;

    const ProfileHead head = {m_nLevelCount, m_nTooltipCount, data->m_nPartTotal, data->m_nParamTotal};
    if (!WriteProfileHead(stream, head) || !WriteProfileRecord(stream, *record, m_nLevelCount) ||
        !WriteItem(stream, m_nCurrentLevel) || !WriteItem(stream, m_nNextLevel) ||
        !WriteItem(stream, m_nNextParam) || !WriteItem(stream, m_fAbuseTimer) ||
        !WriteItem(stream, m_nAbuseCount) || !WriteItem(stream, m_fZoom) ||
        !WriteItem(stream, m_vCamera[0]) || !WriteItem(stream, m_vCamera[1]) ||
        !WriteItem(stream, m_nObjectiveMessage) || !WriteItem(stream, m_pPopupWaiting->GetMessageId()) ||
        !WriteItem(stream, m_pPopupIngame->GetMessageId()))
        return RESULT_FAIL;

    if (Failed(m_pHint->SaveState(stream)) || Failed(m_pToolbar->SaveState(stream)) ||
        Failed(m_pGameTimer->SaveState(stream)))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < m_nTooltipCount; ++i)
    {
        CManagedObject* tooltip = m_ppTooltips[i];
        // Tooltips and levels without m_bSaveState leave no trace in the file, so the flag must
        // have the same value when the file is loaded, or the blocks behind are read from the
        // wrong offset.
        if (tooltip != nullptr && tooltip->m_bSaveState && Failed(tooltip->SaveState(stream)))
            return RESULT_FAIL;
    }
    for (uint32_t i = 0; i < m_nLevelCount; ++i)
    {
        CManagedObject* level = m_ppLevels[i];
        if (level != nullptr && level->m_bSaveState && Failed(level->SaveState(stream)))
            return RESULT_FAIL;
    }
    // Without a level the file ends here, and LoadProfile stops at the same point.
    if (!playing)
        return RESULT_OK;
    if (Failed(m_ppLevels[m_nCurrentLevel]->SaveSnapshot(stream)))
        return RESULT_FAIL;
    // Results are ignored here, so a tooltip that fails to write its snapshot does not fail the
    // save.
    for (uint32_t i = 0; i < m_nTooltipCount; ++i)
    {
        if (m_ppTooltips[i] != nullptr)
            m_ppTooltips[i]->SaveSnapshot(stream);
    }
    return RESULT_OK;
}

// Restores the record and, when asked, the running game. A refused head leaves the record
// untouched, a short record keeps the fields that were read, and a bad place keeps the record but
// not the place. Later failures leave the world partly restored, as nothing is rolled back.
ResultCode CHiddenObjectsWorld::LoadProfile(CStream* stream, ProfileData* record, uint8_t full,
                                            uint8_t isDefault)
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr || stream == nullptr || record == nullptr)
        return RESULT_FAIL;
    // Happens before anything is read, so the messages are gone even after a refused file or a
    // record-only load.
    for (CProfileMessageBox* popup : {m_pPopupObjective, m_pPopupWaiting, m_pPopupIngame, m_pPopupTuto})
    {
        if (popup != nullptr)
            popup->Clear();
    }
    m_nObjectiveMessage = -1;

    const WCHAR* logPath = m_pPrivate->m_szLogPath;
    uint16_t version = 0;
    if ((m_nLevelCount > 0 && record->m_pLevelTimes == nullptr) || !ReadItem(stream, &version))
        return RESULT_FAIL;
    uint32_t count = 0;
    const WCHAR* refusal = nullptr;
    // Each branch reads the next count only if the one before matched, so the first mismatch picks
    // the logged text. A file that ends inside the counts gets the text of the count it lacks.
    if (version != PROFILE_VERSION)
        refusal = u"# CHiddenObjectsWorld::LoadProfile failed! SAVE profile files version has changed !!!\n";
    else if (!ReadItem(stream, &count) || count != m_nLevelCount)
        refusal = u"# CHiddenObjectsWorld::LoadProfile failed! SAVE profile levels count has changed !!!\n";
    else if (!ReadItem(stream, &count) || count != m_nTooltipCount)
        refusal = u"# CHiddenObjectsWorld::LoadProfile failed! SAVE profile tooltips count has changed !!!\n";
    else if (!ReadItem(stream, &count) || count != data->m_nPartTotal)
        refusal = u"# CHiddenObjectsWorld::LoadProfile failed! SAVE profile element count has changed !!!\n";
    else if (!ReadItem(stream, &count) || count != data->m_nParamTotal)
        refusal = u"# CHiddenObjectsWorld::LoadProfile failed! SAVE profile param count has changed !!!\n";
    if (refusal != nullptr)
    {
        Log(logPath, 0, refusal);
        return RESULT_FAIL;
    }

    // Starts from the live values so that a short read can be applied whole: fields the file did
    // not reach get their old values back.
    RecordCopy copy = {*record, std::vector<PlayTime>(m_nLevelCount)};
    for (uint32_t i = 0; i < m_nLevelCount; ++i)
        copy.m_aLevelTimes[i] = record->m_pLevelTimes[i];
    if (!ReadRecord(stream, &copy))
    {
        ApplyRecord(copy, record);
        return RESULT_FAIL;
    }
    // The record alone: what lies behind it is read only to go on with a game that was started (or the
    // default profile's).
    if (!full || (!copy.m_Record.m_bStarted && !isDefault))
    {
        ApplyRecord(copy, record);
        return RESULT_OK;
    }
    ProfilePlace place = {};
    if (!ReadItem(stream, &place.m_nCurrentLevel) || !ReadItem(stream, &place.m_nNextLevel) ||
        !ReadItem(stream, &place.m_nNextParam))
    {
        ApplyRecord(copy, record);
        return RESULT_FAIL;
    }
    // The record was read whole and stays. A place outside this construction would index past the levels
    // and their times, so it is not taken; the level count itself means the adventure is over.
    ApplyRecord(copy, record);
    const int32_t levels = static_cast<int32_t>(m_nLevelCount);
    // A param total of 0 makes the upper bound of the next param -1, so only -1 passes.
    if (!IsInRange(place.m_nCurrentLevel, levels) || !IsInRange(place.m_nNextLevel, levels) ||
        !IsInRange(place.m_nNextParam, static_cast<int32_t>(data->m_nParamTotal) - 1))
    {
        Log(logPath, 0,
            u"# CHiddenObjectsWorld::LoadProfile failed! SAVE profile level is out of range !!!\n");
        return RESULT_FAIL;
    }

    m_nCurrentLevel = place.m_nCurrentLevel;
    m_nNextLevel = place.m_nNextLevel;
    m_nNextParam = place.m_nNextParam;
    int32_t waitingMessage = -1;
    int32_t ingameMessage = -1;
    if (!ReadItem(stream, &m_fAbuseTimer) || !ReadItem(stream, &m_nAbuseCount) ||
        !ReadItem(stream, &m_fZoom) || !ReadItem(stream, &m_vCamera[0]) || !ReadItem(stream, &m_vCamera[1]) ||
        !ReadItem(stream, &m_nObjectiveMessage) || !ReadItem(stream, &waitingMessage) ||
        !ReadItem(stream, &ingameMessage))
        return RESULT_FAIL;

    // Only one of the two messages comes back, the waiting one first.
    CProfileMessageBox* popup = waitingMessage != -1 ? m_pPopupWaiting : m_pPopupIngame;
    // With waiting 5 and in-game 12 the waiting popup gets 5 and 12 is dropped; with waiting -1
    // the in-game popup gets 12.
    const int32_t message = waitingMessage != -1 ? waitingMessage : ingameMessage;
    if (message != -1 && popup != nullptr)
    {
        const WCHAR* text = MISSING_STRING_TEXT;
        // The file may hold an id such as -7, which the cast would turn into a huge index; it
        // shows the fallback text instead.
        if (m_pStringsManager != nullptr && message >= 0)
            text = m_pStringsManager->GetEntry(static_cast<uint32_t>(message));
        popup->SetText(message, text);
    }

    // A missing widget fails the load, since no length is stored here by which its block could be
    // skipped.
    if (m_pHint == nullptr || m_pToolbar == nullptr || m_pGameTimer == nullptr ||
        Failed(m_pHint->LoadState(stream, version)) || Failed(m_pToolbar->LoadState(stream, version)) ||
        Failed(m_pGameTimer->LoadState(stream, version)))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < m_nTooltipCount; ++i)
    {
        CManagedObject* tooltip = m_ppTooltips[i];
        if (tooltip != nullptr && tooltip->m_bSaveState && Failed(tooltip->LoadState(stream, version)))
            return RESULT_FAIL;
    }
    for (uint32_t i = 0; i < m_nLevelCount; ++i)
    {
        CManagedObject* level = m_ppLevels[i];
        if (level != nullptr && level->m_bSaveState && Failed(level->LoadState(stream, version)))
            return RESULT_FAIL;
    }
    // Neither -1 nor the level count indexes a level, and SaveProfile wrote no snapshots for them.
    if (m_nCurrentLevel == -1 || m_nCurrentLevel == levels)
        return RESULT_OK;
    CManagedObject* current = m_ppLevels[m_nCurrentLevel];
    if (current == nullptr || Failed(current->LoadSnapshot(stream, version)))
        return RESULT_FAIL;
    // The tooltips' answers do not count, but a file that ends before their blocks do was cut short.
    CShortReadStream tooltips(stream);
    for (uint32_t i = 0; i < m_nTooltipCount; ++i)
    {
        if (m_ppTooltips[i] != nullptr)
            m_ppTooltips[i]->LoadSnapshot(&tooltips, version);
    }
    if (tooltips.IsShort())
    {
        Log(logPath, 0, u"# CHiddenObjectsWorld::LoadProfile failed! SAVE profile file is cut short !!!\n");
        return RESULT_FAIL;
    }
    if (current->m_nKind == ELEMENT_KIND_HIDDEN_OBJECTS_SCENE)
        if (CLevel* level = LevelOf(m_ppLevels[m_nCurrentLevel]))
            level->ResetAmbientSounds();
    return RESULT_OK;
}
