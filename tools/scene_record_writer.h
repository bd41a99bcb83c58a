#pragma once
// Writer of the hidden-object scene's part of a level record: the tail of each param after the common
// head, and the scene's own fields after the last param.
#include "tools/element_record_writer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// u8 count, then the entries, each of width bytes.
struct SceneActionInput
{
    std::vector<uint32_t> entries;
};

struct SceneMessageInput
{
    int32_t id = -1;
    uint8_t repeat = 0;
    uint32_t value = 0;
    uint8_t shown = 0;
};

struct SceneStepInput
{
    uint8_t burstIndex = 0;
    uint8_t blinkIndex = 0;
    SceneMessageInput startMessage;
    SceneMessageInput endMessage;
    uint8_t randomSubset = 0;
    uint32_t extraSeconds = 0;
    uint8_t flashlight = 0;
    uint8_t reserved = 0;
    uint8_t ghosts = 0;
    int32_t nextParam = -1;
    int32_t nextLevel = -1;
    uint32_t nextKind = 6;
    SceneActionInput disableTooltip; // 8-bit entries
    SceneActionInput enableTooltip;  // 8-bit entries
    std::vector<uint32_t> list;
};

struct SceneOutcomeInput
{
    int32_t message = -1;
    // Toggle part (32-bit entries), show, hide, deactivate, activate, set param (16-bit entries).
    SceneActionInput actions[6];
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
    SceneActionInput unlist; // 16-bit entries
    int32_t exitParam = -1;
    int32_t exitLevel = -1;
    uint32_t exitState = 14;
    SceneMessageInput doneMessage;
    SceneActionInput pin; // 16-bit entries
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

// The common head of a level's param.
struct LevelHeadInput
{
    uint8_t ignoresClickAbuse = 0;
    uint32_t zoomLocked = 0;
    uint8_t takesPointerInput = 0;
    uint8_t dragInverted = 0;
    uint8_t menuBarHidden = 0;
    uint8_t toolbarHidden = 0;
    uint32_t reserved = 0;
    float paramFloat = 1.0f;
    uint8_t startsAtTop = 1;
    uint16_t introSound = 0xFFFF;
    SceneMessageInput introMessage;
    std::string background;
    SceneMessageInput startMessage;
    // Show, hide, deactivate, activate (16-bit entries), disable and enable tooltip (8-bit).
    SceneActionInput startActions[6];
    SceneMessageInput timeOverMessage;
    uint16_t timeOverSound = 0xFFFF;
    SceneMessageInput leaveMessage;
    // Disable and enable tooltip (8-bit), set param, show, hide, deactivate, activate (16-bit).
    SceneActionInput resetActions[7];
    struct Ambient
    {
        float minimum = 0;
        float maximum = 0;
        uint16_t sound = 0xFFFF;
        uint8_t loop = 0;
    } ambient[2];
    // One per arrow link of the level.
    std::vector<uint16_t> arrowSounds;
    uint8_t ghostsAfterDone = 0;
};

struct SceneLevelInput
{
    ElementRecordInput element;
    uint32_t startParam = 0;
    // Arrow part, target level.
    std::vector<std::pair<uint32_t, uint32_t>> arrowLinks;
    std::vector<LevelHeadInput> heads;
    // One per head.
    std::vector<SceneParamInput> params;
    SceneTailInput tail;
};

std::string BuildLevelHead(const LevelHeadInput& head, uint32_t arrowLinks);
// The whole record body (after the file header) of a hidden-object scene.
std::string BuildSceneLevelRecord(const SceneLevelInput& level);
std::string BuildSceneAction(const SceneActionInput& action, uint32_t width);
std::string BuildSceneMessage(const SceneMessageInput& message);
std::string BuildSceneParamTail(const SceneParamInput& param, uint32_t partCount);
std::string BuildSceneTail(const SceneTailInput& tail, uint32_t partCount);
