/*
 * Plain input structs nest by value: a tail owns its targets and params, and a param owns its
 * kinds. One function turns the whole tree into a byte string, so a caller fills the structs,
 * changes the fields that differ from the defaults and calls it once.
 */
#pragma once
// Writer of the shoot level's record tail: the targets once, then one block per param.
#include <cstdint>
#include <string>
#include <vector>

struct ShootKindInput
{
    int32_t escapeScore = 0;
    int32_t hitScore = 1;
    uint8_t hitEffect = 0;
    uint16_t hitSound = 0xFFFF;
    float appearTime = 0.5f;
    float vanishTime = 0.5f;
    int32_t tutorialText = -1;
    uint8_t tutorialRepeat = 0;
    uint32_t tutorialValue = 0;
    uint8_t tutorialShown = 0;
    uint8_t tutorialTarget = 0;
};

struct ShootParamInput
{
    uint8_t grid = 0;
    uint8_t columns = 0;
    uint8_t rows = 0;
    float gridOffset = 0;
    std::string targetImage;
    uint8_t spawnMin = 1;
    uint8_t spawnMax = 2;
    uint8_t batch = 2;
    uint8_t shownMin = 1;
    uint8_t shownMax = 2;
    int32_t nextParam = -1;
    int32_t nextLevel = -1;
    int32_t goal = 10;
    int32_t solutionGain = 0;
    int32_t failScore = -10;
    float solutionFlightTime = 1.0f;
    uint16_t buttonSound = 0xFFFF;
    uint16_t missSound = 0xFFFF;
    uint16_t goalSound = 0xFFFF;
    // The entries of targetKinds below are 8 bits wide, so none can hold a value above 255,
    // however long this list grows.
    std::vector<ShootKindInput> kinds;
    // One kind per target.
    std::vector<uint8_t> targetKinds;
    int32_t failText = -1;
    uint8_t failRepeat = 0;
    uint32_t failValue = 0;
    uint8_t failShown = 0;
    uint16_t hintReward = 0;
};

struct ShootTargetInput
{
    uint32_t subset = 0;
    uint8_t enabled = 1;
    float home[3] = {0, 0, 0};
};

struct ShootTailInput
{
    std::vector<ShootTargetInput> targets;
    float scoreX = 0;
    float scoreY = 0;
    std::vector<ShootParamInput> params;
};

// The result is a byte buffer, not text: take its length from size(), since a zero byte may occur
// anywhere in it.
std::string BuildShootTail(const ShootTailInput& tail);
