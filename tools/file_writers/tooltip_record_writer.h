#pragma once
// Writers of the tooltips' construction-file bodies (the head every tooltip reads, then the simple or the
// conditional tail) and of their profile states.
#include "tools/file_writers/element_record_writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct TooltipPartInput
{
    uint16_t managedPart = 0xFFFF;
    uint16_t elementId = 0;
    uint16_t partIndex = 0;
};

struct TooltipHeadInput
{
    ElementRecordInput element;
    uint8_t disabled = 0;
    uint32_t state = 1;
    float slide = 0;
    uint16_t sound = 0xFFFF;
    std::vector<TooltipPartInput> parts;
};

// The 16-bit entries of the five actions, in record order.
struct TooltipActionsInput
{
    std::vector<uint32_t> setParam, show, hide, deactivate, activate;
};

struct SimpleTooltipInput
{
    TooltipHeadInput head;
    // One per part record; missing ones are -1.
    std::vector<int32_t> messages;
    int32_t doneMessage = -1;
    TooltipActionsInput actions;
    uint16_t doneSound = 0xFFFF;
};

struct ConditionalSlotInput
{
    std::vector<uint32_t> accepted;
    uint16_t remaining = 0;
    int32_t matchMessage = -1;
    uint16_t matchSound = 0xFFFF;
    int32_t wrongMessage = -1;
    uint16_t wrongSound = 0xFFFF;
    int32_t completionMessage = -1;
};

struct TooltipTriggerInput
{
    std::vector<uint16_t> slots;
    int32_t message = -1;
    TooltipActionsInput actions;
    uint16_t sound = 0xFFFF;
};

struct ConditionalTooltipInput
{
    TooltipHeadInput head;
    // One per part record; missing ones take nothing.
    std::vector<ConditionalSlotInput> slots;
    std::vector<TooltipTriggerInput> triggers;
};

struct TooltipStateInput
{
    std::vector<ElementPartState> parts;
    uint8_t done = 0;
    uint8_t disabled = 0;
    float fade = 0;
    uint32_t state = 1;
    std::vector<int32_t> queue;
};

struct ConditionalStateInput
{
    TooltipStateInput tooltip;
    uint32_t selection = 0xFFFFFFFFu;
    std::vector<uint16_t> remaining;
    std::vector<uint16_t> armed;
};

// The element record, u8 disabled, u32 state, f32 slide, u32 record count, u16 sound, the records' heads.
std::string BuildTooltipHead(const TooltipHeadInput& head);
// The head, an i32 message per record, the done message, the five actions and the done sound.
std::string BuildSimpleTooltipRecord(const SimpleTooltipInput& record);
// The head, each record's accepted objects, count, messages and sounds, then the triggers.
std::string BuildConditionalTooltipRecord(const ConditionalTooltipInput& record);
// The element state, done, disabled, fade, state and the queued messages.
std::string BuildTooltipState(const TooltipStateInput& state);
// The tooltip state and the done message.
std::string BuildSimpleTooltipState(const TooltipStateInput& state, int32_t doneMessage);
// The tooltip state, the selection, the records' remaining counts and the triggers' armed flags.
std::string BuildConditionalTooltipState(const ConditionalStateInput& state);
