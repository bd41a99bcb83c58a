#pragma once
// The Win32 subset that this program calls, over SDL2 and POSIX.
#include "platform/win32/file_io.h"
#include "platform/win32/kernel.h"
#include "platform/win32/win32_types.h"
