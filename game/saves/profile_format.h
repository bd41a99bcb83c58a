#pragma once
// The layout constants of the profile file and the pieces its readers share.
#include "game/saves/profile_data.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class CStream;

constexpr uint16_t PROFILE_VERSION = 79;
// Bytes before the level times: the head (version and four counts) and the record's fixed fields.
constexpr uint32_t PROFILE_HEAD_SIZE = 18;
constexpr uint32_t PROFILE_RECORD_FIXED_SIZE = 31;
constexpr uint32_t PROFILE_PLAY_TIME_SIZE = 6;

// What a profile must match: the construction it was saved with.
struct ProfileHead
{
    uint32_t m_nLevelCount;
    uint32_t m_nTooltipCount;
    uint32_t m_nPartTotal;
    uint32_t m_nParamTotal;
};

// "profile_<normal|timed>_full_<slot>.sav" into out (MAX_PATH); false for the bonus mode, which has no
// file of its own, and for a slot past the last.
bool FormProfileFileName(uint32_t mode, uint32_t slot, WCHAR* out);
// Fields 6 to 13: the flags, the times, the finishing date, the completed and tutorial flags and the
// level times.
bool WriteProfileRecord(CStream* stream, const ProfileData& record, uint32_t levelCount);
bool WriteProfileHead(CStream* stream, const ProfileHead& head);
