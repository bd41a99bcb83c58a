/*
 * Runs a fade as two values its caller owns, a progress and a state. Opening and closing change
 * only the state, so a fade reversed midway goes on from the progress it had reached. StepFade has
 * to run each frame to move it.
 */
#include "game/levels/fade_state.h"

#include "game/saves/profile_io.h"

#include <cmath>

namespace
{
constexpr float kHalfPi = 1.57079632679f;
} // namespace

bool IsFadeOpen(uint32_t state)
{
    return state == TOOLTIP_OPEN || state == TOOLTIP_OPENING;
}

void OpenFade(uint32_t* state)
{
    if (*state == TOOLTIP_CLOSED || *state == TOOLTIP_CLOSING)
        *state = TOOLTIP_OPENING;
}

void CloseFade(uint32_t* state)
{
    if (IsFadeOpen(*state))
        *state = TOOLTIP_CLOSING;
}

bool StepFade(float* fade, uint32_t* state, float inStep, float outStep, float* alpha)
{
    switch (*state)
    {
    case TOOLTIP_OPENING:
        *fade += inStep;
        // Exactly 1 still counts as opening; the frame that passes it is clamped and still returns
        // true.
        if (*fade > 1.0f)
        {
            *fade = 1.0f;
            *state = TOOLTIP_OPEN;
        }
        break;
    case TOOLTIP_CLOSING:
        *fade -= outStep;
        if (*fade < 0.0f)
        {
            *fade = 0.0f;
            *state = TOOLTIP_CLOSED;
        }
        break;
    // At rest the progress stays untouched and alpha comes from the state alone.
    default:
        *alpha = *state == TOOLTIP_OPEN ? 1.0f : 0.0f;
        return false;
    }
    *alpha = std::sin(*fade * kHalfPi);
    return true;
}

bool ReadFade(CStream* stream, float* fade, uint32_t* state)
{
    float progress = 0.0f;
    uint32_t value = 0;
    if (!ReadItem(stream, &progress) || !ReadItem(stream, &value) || value > TOOLTIP_CLOSING)
        return false;
    *fade = progress;
    *state = value;
    return true;
}

bool WriteFade(CStream* stream, float fade, uint32_t state)
{
    return WriteItem(stream, fade) && WriteItem(stream, state);
}
