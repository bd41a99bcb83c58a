#pragma once
// Writer of level records: the level's part of "%s_level_%d.raw" after the element record (params,
// start param, arrow links and the common head of every param), the scene-action records, and the
// level's state and snapshot blocks of a profile. Each level kind appends its own tail.
#include "tools/file_writers/element_record_writer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct LevelMessageInput
{
    int32_t id = -1;
    uint8_t repeat = 0;
    uint32_t value = 0;
    uint8_t shown = 0;
};

struct AmbientSoundInput
{
    float minInterval = 0;
    float maxInterval = 0;
    uint16_t sound = 0xFFFF;
    uint8_t loop = 0;
};

// Entries of 16 bits unless named otherwise.
struct LevelParamHeadInput
{
    uint8_t ignoresClickAbuse = 0;
    uint32_t zoomLocked = 0;
    uint8_t takesPointerInput = 0;
    uint8_t dragInverted = 0;
    uint8_t menuBarHidden = 0;
    uint8_t toolbarHidden = 0;
    uint32_t reserved = 0;
    float paramFloat = 1.0f;
    uint8_t startsAtTop = 0;
    uint16_t introSound = 0xFFFF;
    LevelMessageInput introMessage;
    std::string background;
    LevelMessageInput startMessage;
    std::vector<uint32_t> startShow, startHide, startDeactivate, startActivate;
    // 8-bit tooltip indices.
    std::vector<uint32_t> startDisableTooltip, startEnableTooltip;
    LevelMessageInput timeOverMessage;
    uint16_t timeOverSound = 0xFFFF;
    LevelMessageInput leaveMessage;
    std::vector<uint32_t> resetDisableTooltip, resetEnableTooltip;
    // Byte pairs: param index | level index << 8.
    std::vector<uint32_t> resetSetParam;
    std::vector<uint32_t> resetShow, resetHide, resetDeactivate, resetActivate;
    std::array<AmbientSoundInput, 2> ambient;
    // One per arrow link of the level; missing ones are written as 0xFFFF.
    std::vector<uint16_t> arrowSounds;
    uint8_t ghostsAfterDone = 0;
};

struct LevelArrowLinkInput
{
    uint32_t part = 0;
    uint32_t level = 0;
};

struct LevelRecordInput
{
    ElementRecordInput element;
    uint32_t startParam = 0;
    std::vector<LevelArrowLinkInput> arrowLinks;
    std::vector<LevelParamHeadInput> params;
};

// u8 count, then the entries of width bytes (1, 2 or 4).
std::string BuildSceneAction(const std::vector<uint32_t>& entries, uint8_t width = 2);
// u32 id, u8 repeat, u32 value, u8 shown.
std::string BuildLevelMessage(const LevelMessageInput& message);
std::string BuildLevelParamHead(const LevelParamHeadInput& param, uint32_t arrowLinks);
// The element record, then the level's part; the kind's tail goes after it.
std::string BuildLevelRecord(const LevelRecordInput& record);

// The five profile messages of a param: intro, start, start objective, leave, leave objective.
using LevelParamMessages = std::array<LevelMessageInput, 5>;

struct LevelStateInput
{
    std::vector<ElementPartState> parts;
    uint32_t state = 14;
    uint32_t currentParam = 0;
    int32_t currentMessage = -1;
    std::vector<int32_t> queue;
    uint8_t timeOver = 0;
    uint8_t timeOverPending = 0;
    std::vector<LevelParamMessages> params;
};

struct LevelStarInput
{
    float position[3] = {0, 0, 0};
    uint32_t flags = 0;
    float alpha = 0;
};

struct LevelAmbientInput
{
    float elapsed = 0;
    float interval = 0;
    uint8_t done = 0;
};

struct LevelSnapshotInput
{
    std::vector<uint32_t> words;
    std::array<LevelAmbientInput, 2> ambient;
    uint16_t currentStar = 0xFFFF;
    std::vector<LevelStarInput> stars;
};

std::string BuildLevelState(const LevelStateInput& state);
std::string BuildLevelSnapshot(const LevelSnapshotInput& snapshot);
