#pragma once
// The SDL window behind a top-level window, for the layers that draw into it.
#include "platform/win32/user_types.h"

struct SDL_Window;

SDL_Window* SdlWindowFromHandle(HWND window);
HWND HandleFromSdlWindow(SDL_Window* window);
