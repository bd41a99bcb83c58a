#pragma once
// A duration in ticks of 1/30 s within the minute, minutes within the hour and hours, as the profiles
// keep the play time, the best time and each level's time.
#include <cstdint>

// Ticks in one minute and minutes in one hour.
constexpr float PLAY_TIME_TICKS_PER_MINUTE = 1800.0f;
constexpr uint32_t PLAY_TIME_MINUTES_PER_HOUR = 60;
// Minutes and hours of the value none.
constexpr uint8_t PLAY_TIME_NONE_PART = 0xFF;

struct PlayTime
{
    float m_fTicks;
    uint8_t m_nMinutes;
    uint8_t m_nHours;
};

// Ticks the largest float, minutes and hours 0xFF.
PlayTime PlayTimeNone();
// The hours and minutes of none: such a time counts as no time at all.
bool IsPlayTimeNone(const PlayTime& time);
// Adds the ticks: more than 1800 ticks carry into the minutes and more than 60 minutes into the hours
// (exactly 1800 and exactly 60 stay); hours wrap past 255. A time of none starts from zero.
void AddPlayTicks(PlayTime* time, double ticks);
// Negative, zero or positive as a is shorter than, equal to or longer than b, by hours, minutes, ticks.
int ComparePlayTime(const PlayTime& a, const PlayTime& b);
