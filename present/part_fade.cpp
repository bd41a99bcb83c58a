/*
 * Moves a part between shown and hidden by running its alpha, with the whole state kept in the
 * caller's flags and alpha. StartPartFade sets the direction, StepPartFade moves the alpha frame
 * by frame until it returns false, and EndPartFade jumps to the final flags.
 */
#include "present/part_fade.h"

#include "present/managed_part.h"

namespace
{
constexpr uint32_t kFadeBits = PART_FADING_IN | PART_FADING_OUT;

bool FadingOut(uint32_t flags, float alpha)
{
    return (flags & PART_FADING_OUT) != 0 && alpha > 0.0f;
}

bool FadingIn(uint32_t flags, float alpha)
{
    return (flags & PART_FADING_IN) != 0 && alpha < 1.0f;
}
} // namespace

bool IsPartFading(uint32_t flags, float alpha)
{
    return FadingOut(flags, alpha) || FadingIn(flags, alpha);
}

void StartPartFade(uint32_t* flags, float* alpha)
{
    // Bits of an earlier fade stay set here, so a running one is ended first, as RestoreSnapshot
    // does.
    const bool shown = (*flags & PART_SHOWN) != 0;
    *flags |= shown ? PART_FADING_OUT : PART_FADING_IN;
    *alpha = shown ? 1.0f : 0.0f;
}

void EndPartFade(uint32_t* flags, float alpha)
{
    if (FadingIn(*flags, alpha))
        *flags = (*flags | PART_SHOWN) & ~kFadeBits;
    else if (FadingOut(*flags, alpha))
        *flags &= ~(PART_SHOWN | kFadeBits);
}

bool StepPartFade(uint32_t* flags, float* alpha, float outStep, float inStep)
{
    if (FadingOut(*flags, *alpha))
    {
        *alpha -= outStep;
        // From 0.05 a step of 0.1 gives -0.05, which is brought back to 0.
        if (*alpha <= 0.0f)
        {
            *alpha = 0.0f;
            *flags &= ~(PART_SHOWN | kFadeBits);
        }
        return true;
    }
    if (FadingIn(*flags, *alpha))
    {
        *alpha += inStep;
        if (*alpha >= 1.0f)
        {
            *alpha = 1.0f;
            *flags = (*flags | PART_SHOWN) & ~kFadeBits;
        }
        return true;
    }
    return false;
}
