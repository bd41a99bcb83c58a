#pragma once
// Writers of the HUD clock's and labels' construction-file bodies and of the clock's profile state.
#include "tools/file_writers/element_record_writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct TimerRecordInput
{
    ElementRecordInput element;
    // The text box: x, y, width, height.
    float box[4] = {0, 0, 0, 0};
};

struct LabelInput
{
    uint32_t subset = 0;
    uint16_t width = 0;
    float point[3] = {0, 0, 0};
    uint32_t kind = 0;
};

struct LabelsRecordInput
{
    ElementRecordInput element;
    std::vector<LabelInput> labels;
};

struct TimerStateInput
{
    std::vector<ElementPartState> parts;
    float fade = 0;
    uint32_t state = 1;
    float remaining = 0;
};

// The element's record, then f32 x, y, width, height.
std::string BuildTimerRecord(const TimerRecordInput& record);
// The element's record, u32 label count and 22-byte labels.
std::string BuildLabelsRecord(const LabelsRecordInput& record);
// The element's state, f32 fade, u32 state, f32 frames left.
std::string BuildTimerState(const TimerStateInput& state);
