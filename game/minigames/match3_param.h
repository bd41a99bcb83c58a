#pragma once
// The match-three parts of the level record "%s_level_%d.raw": the level's block after the param heads
// and each param's own tail.
#include <cstdint>

class CStream;

constexpr uint32_t MINIGAME_NAME_SIZE = 260;

// Once per level.
struct Match3LevelRecord
{
    // The scene subset whose texture the frame and the board quad repeat, and the one that places the
    // board and holds the piece sprites in its texture area.
    uint32_t m_nFrameSubset;
    uint32_t m_nBoardSubset;
    float m_afScoreAnchor[2];
};

struct Match3ParamTail
{
    uint8_t m_nAtlasColumns;
    uint8_t m_nAtlasRows;
    uint8_t m_nWidth;
    uint8_t m_nHeight;
    uint8_t m_nKindCount;
    uint8_t m_nFirstKind;
    uint8_t m_nModes; // Match3Modes
    uint32_t m_nSelectionColor;
    // 8-bit file name of the sprite image; empty: none.
    char m_szBoardTexture[MINIGAME_NAME_SIZE];
    uint8_t m_bShowBoardSubset;
    uint8_t m_nHintSprite;
    float m_fIdleDelay;
    uint32_t m_nReserved1;
    int32_t m_nNextParam;
    int32_t m_nNextLevel;
    uint32_t m_nReserved2;
    int32_t m_nPointsPerPiece;
    int32_t m_nGoal;
    uint32_t m_nTutorialNumber;
    float m_fGainSeconds;
    uint16_t m_nActionSound;
    uint16_t m_nGoalSound;
    uint16_t m_nMatchSound;
    uint16_t m_nHintReward;
};

bool ReadMatch3LevelRecord(CStream* stream, Match3LevelRecord* record);
// False on a short read or a board the game cannot play: no cells, no kinds, or kinds past the sprite
// grid (a kind is the sprite that draws it).
bool ReadMatch3ParamTail(CStream* stream, Match3ParamTail* tail);
