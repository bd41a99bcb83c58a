#pragma once
// Writer of the hidden-object scene's part of a level record: the tail of each param after the common
// head, and the scene's own fields after the last param.
#include "tools/file_writers/level_record_writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct SceneStepInput
{
    uint8_t burstIndex = 0;
    uint8_t blinkIndex = 0;
    LevelMessageInput startMessage;
    LevelMessageInput endMessage;
    uint8_t randomSubset = 0;
    uint32_t extraSeconds = 0;
    uint8_t flashlight = 0;
    uint8_t reserved = 0;
    uint8_t ghosts = 0;
    int32_t nextParam = -1;
    int32_t nextLevel = -1;
    uint32_t nextKind = 6;
    std::vector<uint32_t> disableTooltip; // 8-bit entries
    std::vector<uint32_t> enableTooltip;  // 8-bit entries
    std::vector<uint32_t> list;
};

struct SceneOutcomeInput
{
    int32_t message = -1;
    // Toggle part (32-bit entries), show, hide, deactivate, activate, set param (16-bit entries).
    std::vector<uint32_t> actions[6];
    int32_t nextParam = -1;
    int32_t nextLevel = -1;
    uint16_t sound = 0xFFFF;
};

struct SceneAnswerInput
{
    int32_t text = -1;
    uint8_t correct = 0;
    // The right outcome's actions are written only for a right answer.
    SceneOutcomeInput right;
    SceneOutcomeInput wrong;
};

struct SceneParamInput
{
    uint32_t fitTestLimit = 0;
    uint32_t listLimit = 0;
    uint32_t firstKind = 0;
    std::vector<uint32_t> unlist; // 16-bit entries
    int32_t exitParam = -1;
    int32_t exitLevel = -1;
    uint32_t exitState = 14;
    LevelMessageInput doneMessage;
    std::vector<uint32_t> pin; // 16-bit entries
    SceneStepInput steps[4];
    // Per part (missing ones are written empty).
    std::vector<uint8_t> noBurst;
    std::vector<uint8_t> blink;
    std::vector<uint8_t> linksUnlisted;
    std::vector<std::vector<uint32_t>> links;
    std::vector<uint16_t> dependentValues;
    std::vector<std::vector<uint32_t>> dependents;
    uint16_t ghostSound = 0xFFFF;
    uint8_t ghostBlinkIndex = 0;
    uint8_t ghostBurstIndex = 0;
    int32_t quizzQuestion = -1;
    uint32_t quizzLayout = 0;
    SceneAnswerInput answers[4];
    uint16_t foundSounds[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    uint16_t listDoneSounds[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};

struct SceneTailInput
{
    // Per part: width, height (missing ones 0).
    std::vector<float> pictureSizes;
    uint8_t swayIntro = 0;
    uint8_t swayDone = 0;
    std::vector<std::vector<uint32_t>> masks;
};

struct SceneLevelInput
{
    ElementRecordInput element;
    uint32_t startParam = 0;
    std::vector<LevelArrowLinkInput> arrowLinks;
    std::vector<LevelParamHeadInput> heads;
    // One per head.
    std::vector<SceneParamInput> params;
    SceneTailInput tail;
};

// The whole record body (after the file header) of a hidden-object scene.
std::string BuildSceneLevelRecord(const SceneLevelInput& level);
std::string BuildSceneParamTail(const SceneParamInput& param, uint32_t partCount);
std::string BuildSceneTail(const SceneTailInput& tail, uint32_t partCount);
