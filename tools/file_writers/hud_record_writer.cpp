/*
 * Serialises the HUD clock and its labels by appending their own fields to the shared element
 * record or state. The builders keep no state between calls, so the order of the appends is the
 * file layout.
 */
#include "tools/file_writers/hud_record_writer.h"

#include "tools/file_writers/little_endian_bytes.h"

std::string BuildTimerRecord(const TimerRecordInput& record)
{
    std::string bytes = BuildElementRecord(record.element);
    for (float value : record.box)
        bytes += LittleEndianFloat(value);
    return bytes;
}

std::string BuildLabelsRecord(const LabelsRecordInput& record)
{
    std::string bytes = BuildElementRecord(record.element);
    bytes += LittleEndian32(static_cast<uint32_t>(record.labels.size()));
    for (const LabelInput& label : record.labels)
    {
        // Fields go out one by one, 4 + 2 + 12 + 4 bytes, because copying the struct whole would
        // include the alignment gap after width.
        bytes += LittleEndian32(label.subset) + LittleEndian16(label.width);
        for (float value : label.point)
            bytes += LittleEndianFloat(value);
        bytes += LittleEndian32(label.kind);
    }
    return bytes;
}

std::string BuildTimerState(const TimerStateInput& state)
{
    return BuildElementState(state.parts) + LittleEndianFloat(state.fade) + LittleEndian32(state.state) +
           LittleEndianFloat(state.remaining);
}
