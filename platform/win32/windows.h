#pragma once
// The Win32 subset that this program calls, over SDL2 and POSIX.
#include "platform/win32/file_io.h"
#include "platform/win32/kernel.h"
#include "platform/win32/win32_types.h"

#include "platform/win32/close_signals.h"
#include "platform/win32/dialog.h"
#include "platform/win32/display.h"
#include "platform/win32/gdi.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/message_box.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/module_library.h"
#include "platform/win32/mouse_cursor.h"
#include "platform/win32/user_types.h"
#include "platform/win32/wgl.h"
#include "platform/win32/window.h"
