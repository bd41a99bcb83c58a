#pragma once
// The menus' text drawing: a text container's text through the world's main font.
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

// The context is the world (a CManagedWorld); nothing is drawn without its font.
ResultCode MenuDrawText(const float* position, uint32_t color, const float* scale, uint32_t textFlags,
                        const WCHAR* text, void* context);
