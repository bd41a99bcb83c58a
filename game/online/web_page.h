#pragma once
// Opening a web address in the user's browser.
#include "platform/win32/win32_types.h"

#include <cstdint>

// Hands the address to the shell (only http and https addresses open; nothing is shown when it cannot)
// and, when quit is set, ends the program's message loop.
void OpenWebPage(const WCHAR* address, uint8_t quit);
