#pragma once
// The body of the construction file (behind its header) and of the tutorial table.
#include "game/world/game_data.h"

#include <cstdint>
#include <vector>

class CStream;

struct ConstructFile
{
    uint32_t m_nBuild = 0;
    std::vector<uint32_t> m_aLevelKinds;
    std::vector<uint32_t> m_aTooltipKinds;
    uint8_t m_bToolFlag1 = 0;
    uint8_t m_bToolFlag2 = 0;
};

// Build number, level count and kinds, tooltip count and kinds, the two tool flags; false at the first
// short read. The kind lists grow with what was read, so a damaged count never allocates more than the
// file holds.
bool ReadConstructFile(CStream* stream, ConstructFile* file);
// The 50 entries; false when fewer are there (the table is then unchanged).
bool ReadTutorialTable(CStream* stream, uint32_t (&table)[TUTORIAL_TABLE_SIZE]);
