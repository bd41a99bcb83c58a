#pragma once
// A window class for tests that need a real window: default processing only, registered once per name.
#include "platform/win32/windows.h"

#include <set>
#include <string>

inline LRESULT CALLBACK TestWindowProcDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

inline const WCHAR* TestWindowClass(const WCHAR* name)
{
    static std::set<std::u16string> registered;
    if (registered.insert(name).second)
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = TestWindowProcDefault;
        windowClass.lpszClassName = name;
        RegisterClassW(&windowClass);
    }
    return name;
}
