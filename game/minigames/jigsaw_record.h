#pragma once
// The jigsaw level's part of its construction record: two subsets once per level, then one block per
// param. The hole must be one of the board's pieces and the names end within their fields.
#include <cstdint>
#include <vector>

class CStream;

constexpr uint32_t JIGSAW_NAME_SIZE = 260;

struct JigsawParamTail
{
    uint8_t m_nColumns = 0;
    uint8_t m_nRows = 0;
    // Non-zero: the column or row is left out of the solved picture.
    std::vector<uint8_t> m_aColumnMask;
    std::vector<uint8_t> m_aRowMask;
    uint16_t m_nHole = 0xFFFF;
    uint16_t m_nFlags = 0; // JigsawFlags
    uint32_t m_nSelectionColor = 0xFFFFFFFF;
    uint8_t m_nShuffleCount = 0;
    char m_szFrontImage[JIGSAW_NAME_SIZE] = {};
    char m_szBackImage[JIGSAW_NAME_SIZE] = {};
    uint8_t m_bShowPicture = 0;
    int32_t m_nNextParam = -1;
    int32_t m_nNextLevel = -1;
    uint16_t m_nMoveSound = 0xFFFF;
    uint16_t m_nSolvedSound = 0xFFFF;
    uint16_t m_nHintReward = 0;
};

// The background and picture subsets, both parts of the element (partCount of them).
bool ReadJigsawSubsets(CStream* stream, uint32_t partCount, uint32_t* background, uint32_t* picture);
bool ReadJigsawParamTail(CStream* stream, JigsawParamTail* tail);
