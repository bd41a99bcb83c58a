#pragma once
// Virtual keys and scan codes of SDL key events.
#include <SDL2/SDL_keyboard.h>

struct CKeyCode
{
    int m_nVirtualKey = 0; // what WM_KEYDOWN carries (VK_SHIFT for either Shift)
    int m_nSideKey = 0;    // the key itself (VK_LSHIFT, VK_RSHIFT ...)
    int m_nScanCode = 0;   // PC keyboard scan code
    bool m_bExtended = false;
};

// False for keys that have no virtual key.
bool KeyCodeOf(const SDL_Keysym& keysym, CKeyCode* code);
