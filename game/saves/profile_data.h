#pragma once
// The progress record of one play mode in one profile slot, and the game's play modes.
#include "game/saves/play_time.h"

#include <cstdint>

enum PlayMode : uint32_t
{
    PLAY_MODE_NORMAL = 0,
    PLAY_MODE_TIMED = 1,
    PLAY_MODE_BONUS = 2,
    PLAY_MODE_NONE = 3
};

constexpr uint32_t PROFILE_SLOT_COUNT = 3;
// Modes that keep a record: normal, timed and bonus.
constexpr uint32_t PROFILE_MODE_COUNT = 3;
constexpr uint32_t PROFILE_RECORD_COUNT = PROFILE_MODE_COUNT * PROFILE_SLOT_COUNT;
constexpr uint32_t PROFILE_TUTORIAL_COUNT = 8;
constexpr uint32_t PROFILE_RESERVED_SIZE = 64;

struct ProfileData
{
    uint8_t m_bStarted;
    uint8_t m_bFinished;
    uint8_t m_bSent; // the finished game's score was accepted online
    uint8_t m_nHour, m_nMinute, m_nSecond;
    uint16_t m_nYear;
    uint8_t m_nMonth, m_nDay;
    uint8_t m_bCompleted; // kept when a new game starts in the slot
    PlayTime m_PlayTime;
    PlayTime m_BestTime;
    // One time per level, owned by the record.
    PlayTime* m_pLevelTimes;
    uint8_t m_abReserved[PROFILE_RESERVED_SIZE];
    uint8_t m_abTutorial[PROFILE_TUTORIAL_COUNT];
};

// Index of the record of a mode and a slot; false for PLAY_MODE_NONE or a slot past the last.
bool ProfileRecordIndex(uint32_t mode, uint32_t slot, uint32_t* index);
