#pragma once
// Writer of the jigsaw level's record tail: the two subsets once, then one block per param.
#include <cstdint>
#include <string>
#include <vector>

struct JigsawParamInput
{
    uint8_t columns = 3;
    uint8_t rows = 3;
    // Empty: no column or row left out.
    std::vector<uint8_t> columnMask;
    std::vector<uint8_t> rowMask;
    uint16_t hole = 0xFFFF;
    uint16_t flags = 0;
    uint32_t selectionColor = 0xFFFFFF00;
    uint8_t shuffleCount = 10;
    std::string frontImage;
    std::string backImage;
    uint8_t showPicture = 0;
    int32_t nextParam = -1;
    int32_t nextLevel = -1;
    uint16_t moveSound = 0xFFFF;
    uint16_t solvedSound = 0xFFFF;
    uint16_t hintReward = 0;
};

struct JigsawTailInput
{
    uint32_t backgroundSubset = 0;
    uint32_t pictureSubset = 1;
    std::vector<JigsawParamInput> params;
};

std::string BuildJigsawTail(const JigsawTailInput& tail);
