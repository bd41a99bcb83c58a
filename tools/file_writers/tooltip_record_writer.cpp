/*
 * Serialises tooltip definitions and tooltip states by appending fixed-width fields to a byte
 * string. The simple and the conditional record both begin with BuildTooltipHead, and both state
 * variants begin with BuildTooltipState, so a change in either shared part shifts the fields of
 * both users. In the records, the number of entries per part comes from the head's part list, and
 * missing entries are filled with defaults.
 */
#include "tools/file_writers/tooltip_record_writer.h"

#include "tools/file_writers/level_record_writer.h"
#include "tools/file_writers/little_endian_bytes.h"

namespace
{
// Shared by the simple record and the conditional triggers, so the order of the five holds for
// both.
std::string ActionBytes(const TooltipActionsInput& actions)
{
    return BuildSceneAction(actions.setParam) + BuildSceneAction(actions.show) +
           BuildSceneAction(actions.hide) + BuildSceneAction(actions.deactivate) +
           BuildSceneAction(actions.activate);
}

std::string SignedBytes(int32_t value)
{
    // The cast keeps the bit pattern: -1 is written as FF FF FF FF.
    return LittleEndian32(static_cast<uint32_t>(value));
}
} // namespace

std::string BuildTooltipHead(const TooltipHeadInput& head)
{
    std::string bytes = BuildElementRecord(head.element);
    bytes += static_cast<char>(head.disabled);
    bytes += LittleEndian32(head.state) + LittleEndianFloat(head.slide);
    // The count comes before the sound, so two bytes lie between it and the first 6-byte part.
    bytes += LittleEndian32(static_cast<uint32_t>(head.parts.size())) + LittleEndian16(head.sound);
    for (const TooltipPartInput& part : head.parts)
        bytes += LittleEndian16(part.managedPart) + LittleEndian16(part.elementId) +
                 LittleEndian16(part.partIndex);
    return bytes;
}

std::string BuildSimpleTooltipRecord(const SimpleTooltipInput& record)
{
    std::string bytes = BuildTooltipHead(record.head);
    // Runs over the parts, not the messages: three parts with the messages {7} give 7, -1, -1, and
    // messages beyond the parts are dropped.
    for (size_t i = 0; i < record.head.parts.size(); ++i)
        bytes += SignedBytes(i < record.messages.size() ? record.messages[i] : -1);
    bytes += SignedBytes(record.doneMessage) + ActionBytes(record.actions) + LittleEndian16(record.doneSound);
    return bytes;
}

std::string BuildConditionalTooltipRecord(const ConditionalTooltipInput& record)
{
    std::string bytes = BuildTooltipHead(record.head);
    for (size_t i = 0; i < record.head.parts.size(); ++i)
    {
        // A part without a slot still writes a default one, because no slot count is stored. A
        // slot takes 20 bytes plus 4 for each accepted entry.
        const ConditionalSlotInput slot = i < record.slots.size() ? record.slots[i] : ConditionalSlotInput();
        bytes += LittleEndian16(static_cast<uint16_t>(slot.accepted.size()));
        for (uint32_t ref : slot.accepted)
            bytes += LittleEndian32(ref);
        bytes +=
            LittleEndian16(slot.remaining) + SignedBytes(slot.matchMessage) + LittleEndian16(slot.matchSound);
        bytes += SignedBytes(slot.wrongMessage) + LittleEndian16(slot.wrongSound) +
                 SignedBytes(slot.completionMessage);
    }
    // Triggers carry their own count, since the head says nothing about them.
    bytes += LittleEndian32(static_cast<uint32_t>(record.triggers.size()));
    for (const TooltipTriggerInput& trigger : record.triggers)
    {
        bytes += LittleEndian16(static_cast<uint16_t>(trigger.slots.size()));
        for (uint16_t slot : trigger.slots)
            bytes += LittleEndian16(slot);
        bytes += SignedBytes(trigger.message) + ActionBytes(trigger.actions) + LittleEndian16(trigger.sound);
    }
    return bytes;
}

std::string BuildTooltipState(const TooltipStateInput& state)
{
    std::string bytes = BuildElementState(state.parts);
    bytes += static_cast<char>(state.done);
    bytes += static_cast<char>(state.disabled);
    bytes += LittleEndianFloat(state.fade) + LittleEndian32(state.state);
    bytes += LittleEndian32(static_cast<uint32_t>(state.queue.size()));
    for (int32_t id : state.queue)
        bytes += SignedBytes(id);
    return bytes;
}

std::string BuildSimpleTooltipState(const TooltipStateInput& state, int32_t doneMessage)
{
    return BuildTooltipState(state) + SignedBytes(doneMessage);
}

std::string BuildConditionalTooltipState(const ConditionalStateInput& state)
{
    std::string bytes = BuildTooltipState(state.tooltip) + LittleEndian32(state.selection);
    // Neither list has a count in front, and neither is compared with the parts: remaining {2, 1}
    // and armed {1} become just 02 00 01 00 01 00. A missing entry would shift what follows.
    for (uint16_t value : state.remaining)
        bytes += LittleEndian16(value);
    for (uint16_t value : state.armed)
        bytes += LittleEndian16(value);
    return bytes;
}
