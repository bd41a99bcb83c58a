#pragma once
// The text-draw callback that the game hands to its engine text containers, the particles' text
// effects and the menu dialog: the context is the world, whose main font draws the text.
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

// Position 3 floats, ARGB colour, scale (x scale, line height), text flags, the text, the world (a
// CManagedWorld). RESULT_FAIL without a world or a font.
ResultCode DrawTextCallback(const float* position, uint32_t color, const float* scale, uint32_t textFlags,
                            const WCHAR* text, void* context);
