#pragma once
// The text drawing of the game's text containers, particle texts and menus: the context world's main
// font draws the text at the point, with no pointer test.
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

// context: the world (a CManagedWorld); nothing is drawn without it or its font.
ResultCode DrawTextCallback(const float* position, uint32_t color, const float* scale, uint32_t textFlags,
                            const WCHAR* text, void* context);
