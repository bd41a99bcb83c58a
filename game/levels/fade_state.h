#pragma once
// The open and close fade that the tooltip panels and the HUD clock share: its state, its frame step and
// its place in the profile.
#include <cstdint>

class CStream;

enum TooltipState : uint32_t
{
    TOOLTIP_OPEN = 0,
    TOOLTIP_CLOSED = 1,
    TOOLTIP_OPENING = 2,
    TOOLTIP_CLOSING = 3
};

// Open or opening.
bool IsFadeOpen(uint32_t state);
// A closed or closing fade starts opening.
void OpenFade(uint32_t* state);
// An open or opening fade starts closing.
void CloseFade(uint32_t* state);

// One frame of a fade kept in TooltipState values: opening, the progress rises by inStep and the state
// becomes open past 1; closing, it falls by outStep and the state becomes closed below 0. True while it
// moves; alpha: sin(progress x pi / 2) then, 1 open, 0 closed.
bool StepFade(float* fade, uint32_t* state, float inStep, float outStep, float* alpha);

// The progress and the state, f32 then u32; a state past TOOLTIP_CLOSING does not read (false) and
// leaves both values as they were.
bool ReadFade(CStream* stream, float* fade, uint32_t* state);
bool WriteFade(CStream* stream, float fade, uint32_t state);
