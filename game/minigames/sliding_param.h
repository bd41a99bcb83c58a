#pragma once
// The sliding puzzle's parts of the level record "%s_level_%d.raw": the level's block after the param
// heads and each param's own tail.
#include "game/minigames/match3_param.h"
#include "game/minigames/sliding_board.h"

#include <cstdint>
#include <vector>

class CStream;

// Once per level.
struct SlidingLevelRecord
{
    // The scene subset whose texture the board quad shows, and the one that places the board.
    uint32_t m_nFrameSubset;
    uint32_t m_nBoardSubset;
};

constexpr uint32_t SLIDING_LAYOUT_COUNT = 2;

struct SlidingParamTail
{
    uint16_t m_nAtlasColumns = 0;
    uint16_t m_nAtlasRows = 0;
    // One entry per sprite, row by row; 0: the sprite gets no quad.
    std::vector<uint16_t> m_spriteMap;
    std::vector<SlidingShape> m_shapes;
    uint16_t m_nColumns = 0;
    uint16_t m_nRows = 0;
    // Layout 1 is played first; the solve button switches to layout 2.
    SlidingLayout m_layouts[SLIDING_LAYOUT_COUNT];
    char m_szBoardTexture[MINIGAME_NAME_SIZE] = {};
    int32_t m_nNextParam = -1;
    int32_t m_nNextLevel = -1;
    uint32_t m_nReserved = 0;
    uint16_t m_nMoveSound = 0xFFFF;
    uint16_t m_nSolvedSound = 0xFFFF;
    uint16_t m_nHintReward = 0;
};

bool ReadSlidingLevelRecord(CStream* stream, SlidingLevelRecord* record);
// False on a short read or a board the game cannot play: no cells, or a layout whose pieces do not
// match their shapes or draw sprites past the sprite grid. Lists grow only with what was read.
bool ReadSlidingParamTail(CStream* stream, SlidingParamTail* tail);
