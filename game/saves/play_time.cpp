/*
 * Adds ticks to a play time with carries into minutes and hours, compares two times and marks a
 * time as none.
 */
#include "game/saves/play_time.h"

#include <cfloat>
#include <cmath>

PlayTime PlayTimeNone()
{
    return PlayTime{FLT_MAX, PLAY_TIME_NONE_PART, PLAY_TIME_NONE_PART};
}

bool IsPlayTimeNone(const PlayTime& time)
{
    // The ticks are not looked at; the two parts alone decide.
    return time.m_nMinutes == PLAY_TIME_NONE_PART && time.m_nHours == PLAY_TIME_NONE_PART;
}

void AddPlayTicks(PlayTime* time, double ticks)
{
    // A none or invalid time restarts from zero.
    if (IsPlayTimeNone(*time) || !std::isfinite(time->m_fTicks) || time->m_fTicks < 0.0f)
        *time = PlayTime{0.0f, 0, 0};
    if (!std::isfinite(ticks) || ticks < 0.0)
        ticks = 0.0;

    // The carries by division: a step above 1800 ticks carries whole minutes, the remainder stays
    // above 0 (exactly 1800 is kept as it is).
    double total = static_cast<double>(time->m_fTicks) + ticks;
    uint64_t minutes = time->m_nMinutes;
    if (total > PLAY_TIME_TICKS_PER_MINUTE)
    {
        // A total of 1801 gives ceil(1.0006) - 1 = 1 minute and leaves 1 tick; 3600 also carries 1
        // and leaves 1800.
        const double carried = std::ceil(total / PLAY_TIME_TICKS_PER_MINUTE) - 1.0;
        total -= carried * PLAY_TIME_TICKS_PER_MINUTE;
        // The cap keeps the cast within the integer's range.
        minutes += static_cast<uint64_t>(std::fmin(carried, 1e15));
    }
    uint64_t hours = time->m_nHours;
    if (minutes > PLAY_TIME_MINUTES_PER_HOUR)
    {
        // Likewise, at 60 minutes an hour, 60 stays and 61 becomes 1 hour and 1 minute.
        const uint64_t carried = (minutes - 1) / PLAY_TIME_MINUTES_PER_HOUR;
        minutes -= carried * PLAY_TIME_MINUTES_PER_HOUR;
        hours += carried;
    }
    time->m_fTicks = static_cast<float>(total);
    time->m_nMinutes = static_cast<uint8_t>(minutes);
    time->m_nHours = static_cast<uint8_t>(hours & 0xFF);
}

int ComparePlayTime(const PlayTime& a, const PlayTime& b)
{
    if (a.m_nHours != b.m_nHours)
        return a.m_nHours < b.m_nHours ? -1 : 1;
    if (a.m_nMinutes != b.m_nMinutes)
        return a.m_nMinutes < b.m_nMinutes ? -1 : 1;
    if (a.m_fTicks != b.m_fTicks)
        return a.m_fTicks < b.m_fTicks ? -1 : 1;
    return 0;
}
