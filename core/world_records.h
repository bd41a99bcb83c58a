#pragma once
// The records that the main window hands to the world.
#include "platform/win32/win32_types.h"

#include <cstdint>

// One window message as the world's OnMessage receives it. The three last words are 0 on this platform.
struct MessageRecord
{
    HWND m_hWnd;
    uint32_t m_nMessage;
    WPARAM m_wParam;
    LPARAM m_lParam;
    uint32_t m_anReserved[3];
};

// The entry point's arguments and the main window, kept by the main function; the world keeps a pointer
// to it for re-creating the window.
struct WindowRecord
{
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPWSTR m_szCommandLine;
    int32_t m_nShowCommand;
    HWND m_hWnd;
};
