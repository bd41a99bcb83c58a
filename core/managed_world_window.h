#pragma once
// The main window's operations that the world's message handling needs. They belong to the application
// frame, which installs them once, before the frame loop.
#include "core/result.h"
#include "platform/win32/user_types.h"

#include <cstdint>

class CManagedWorld;

struct MainWindowOperations
{
    // Switches between full screen and window by re-creating the main window: 0 or RESULT_FAIL.
    ResultCode (*pfnRecreateMainWindow)(CManagedWorld* world, const WCHAR* className, const WCHAR* windowName,
                                        uint8_t fullscreen);
    // The outer rectangle of a client area of the size, for the style that the flags choose.
    ResultCode (*pfnAdjustClientRect)(RECT* rect, uint16_t width, uint16_t height, uint8_t fullscreen,
                                      uint8_t resizable);
};

// The operations stay installed until replaced; null removes them. Without them Alt+Enter changes
// nothing and the activated full-screen window is placed at its bare client rectangle.
void SetMainWindowOperations(const MainWindowOperations* operations);
// The installed operations, or null.
const MainWindowOperations* GetMainWindowOperations();
