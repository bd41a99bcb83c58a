#pragma once
// Writer of the match-three and sliding-puzzle parts of a level record: the level's block after the
// param heads and each param's tail.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Match3ParamInput
{
    uint8_t atlasColumns = 4;
    uint8_t atlasRows = 4;
    uint8_t width = 6;
    uint8_t height = 6;
    uint8_t kinds = 5;
    uint8_t firstKind = 0;
    uint8_t modes = 0x4;
    uint32_t selectionColor = 0xFFFFFF80u;
    std::string texture;
    uint8_t showBoard = 0;
    uint8_t hintSprite = 0;
    float idleDelay = 150.0f;
    int32_t nextParam = -1;
    int32_t nextLevel = -1;
    // The reserved word after the next level, which the game reads and ignores.
    uint32_t reserved2 = 0;
    int32_t pointsPerPiece = 10;
    int32_t goal = 100;
    uint32_t tutorialNumber = 0;
    float gainSeconds = 1.0f;
    uint16_t actionSound = 0xFFFF;
    uint16_t goalSound = 0xFFFF;
    uint16_t matchSound = 0xFFFF;
    uint16_t hintReward = 1;
};

// u32 frame subset, u32 board subset, f32 score anchor x and y.
std::string BuildMatch3LevelTail(uint32_t frameSubset, uint32_t boardSubset, float scoreX, float scoreY);
std::string BuildMatch3ParamTail(const Match3ParamInput& param);

// anchor column, anchor row, sprite (0xFFFF free), shape, piece, flags.
using SlidingTileInput = std::array<uint16_t, 6>;

struct SlidingShapeInput
{
    // Column and row offsets from the anchor.
    std::vector<std::array<int16_t, 2>> cells;
    uint8_t movement = 0x3;
};

struct SlidingParamInput
{
    uint16_t atlasColumns = 1;
    uint16_t atlasRows = 1;
    // atlasColumns x atlasRows entries; empty: every sprite gets its quad.
    std::vector<uint16_t> spriteMap;
    std::vector<SlidingShapeInput> shapes;
    uint16_t columns = 0;
    uint16_t rows = 0;
    std::vector<SlidingTileInput> layouts[2];
    uint32_t exits[2] = {4, 4};
    std::string texture;
    int32_t nextParam = -1;
    int32_t nextLevel = -1;
    // The reserved word after the next level, which the game reads and ignores.
    uint32_t reserved = 0;
    uint16_t moveSound = 0xFFFF;
    uint16_t solvedSound = 0xFFFF;
    uint16_t hintReward = 1;
};

// u32 frame subset, u32 board subset.
std::string BuildSlidingLevelTail(uint32_t frameSubset, uint32_t boardSubset);
std::string BuildSlidingParamTail(const SlidingParamInput& param);
// The tiles of a layout drawn as text: one string per row, '.' a free cell, a letter a piece (its number
// is the letter's place in the alphabet, upper case with the goal mark), '+' after a cell marks it a
// target; each piece's anchor is its first cell in reading order, its shape the index given for it in
// shapeOf (by piece number) and its sprite the cell's index.
std::vector<SlidingTileInput> DrawSlidingLayout(const std::vector<std::string>& rows,
                                                const std::string& shapeOf);
