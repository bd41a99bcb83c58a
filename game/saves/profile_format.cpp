/*
 * Forms the profile file names and writes the first two parts of a profile, the head and then the
 * record, item by item so that no struct padding reaches the file. With 20 levels they take 18 +
 * 31 + 20 * 6 = 169 bytes.
 */
#include "game/saves/profile_format.h"

#include "core/format_string.h"
#include "game/saves/profile_io.h"

bool FormProfileFileName(uint32_t mode, uint32_t slot, WCHAR* out)
{
    // A refused mode or slot leaves an empty name; mode 1 with slot 2 gives
    // profile_timed_full_2.sav.
    out[0] = 0;
    if (mode >= PLAY_MODE_BONUS || slot >= PROFILE_SLOT_COUNT)
        return false;
    FormatStringN(out, MAX_PATH, u"profile_%s_%s_%d.sav", mode == PLAY_MODE_NORMAL ? u"normal" : u"timed",
                  u"full", static_cast<int>(slot));
    return true;
}

bool WriteProfileHead(CStream* stream, const ProfileHead& head)
{
    return WriteItem(stream, PROFILE_VERSION) && WriteItem(stream, head.m_nLevelCount) &&
           WriteItem(stream, head.m_nTooltipCount) && WriteItem(stream, head.m_nPartTotal) &&
           WriteItem(stream, head.m_nParamTotal);
}

// The caller must supply a table of at least levelCount times; the first failed write ends the
// loop.
bool WriteProfileRecord(CStream* stream, const ProfileData& record, uint32_t levelCount)
{
    bool written = WriteItem(stream, record.m_bStarted) && WriteItem(stream, record.m_bFinished) &&
                   WriteItem(stream, record.m_bSent) && WritePlayTime(stream, record.m_PlayTime) &&
                   WritePlayTime(stream, record.m_BestTime) && WriteItem(stream, record.m_nHour) &&
                   WriteItem(stream, record.m_nMinute) && WriteItem(stream, record.m_nSecond) &&
                   WriteItem(stream, record.m_nYear) && WriteItem(stream, record.m_nMonth) &&
                   WriteItem(stream, record.m_nDay) && WriteItem(stream, record.m_bCompleted) &&
                   stream->Write(record.m_abTutorial, 1, PROFILE_TUTORIAL_COUNT);
    for (uint32_t i = 0; written && i < levelCount; ++i)
        written = WritePlayTime(stream, record.m_pLevelTimes[i]);
    return written;
}
