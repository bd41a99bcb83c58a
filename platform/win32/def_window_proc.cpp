/*
 * Supplies the fallback behaviour for messages that a window procedure does not handle itself: it
 * keeps the window text, destroys on WM_CLOSE and gives up the mouse capture on WM_CANCELMODE.
 * Unknown messages and windows without a local record answer 0.
 */
#include "platform/win32/message_queue.h"
#include "platform/win32/mouse_cursor.h"
#include "platform/win32/user_state.h"
#include "platform/win32/window.h"

#include <algorithm>

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return 0;
    switch (message)
    {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SETTEXT:
    {
        const LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
        record->m_szText = text != nullptr ? std::u16string(text) : std::u16string();
        // Runs after the assignment because it is handed the record that carries the new text.
        SetWindowTitleFromText(*record);
        return TRUE;
    }
    case WM_GETTEXT:
    {
        const LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
        if (buffer == nullptr || wParam == 0)
            return 0;
        // One unit is kept for the terminator: with a wParam of 5, a text of 8 units is cut to 4
        // and the answer is 4.
        const size_t count = std::min(record->m_szText.size(), static_cast<size_t>(wParam) - 1);
        std::copy(record->m_szText.begin(), record->m_szText.begin() + static_cast<ptrdiff_t>(count), buffer);
        buffer[count] = 0;
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(record->m_szText.size());
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window; other system keys (F10, Alt
        // alone) open no menu here.
        if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & KEYDATA_ALT_DOWN) != 0)
            SendMessageW(TopLevelOf(window), WM_CLOSE, 0, 0);
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    default:
        return 0;
    }
}
