/*
 * Answers where windows are and moves or resizes them. Callers speak of outer rectangles while
 * records and SDL hold client areas, so FrameInsets converts at the border. Changes go to the SDL
 * window if there is one and otherwise to the record, and SendSizeAndMove then compares the result
 * with what the window was last told.
 */
#include "platform/win32/display.h"
#include "platform/win32/queue_internal.h"
#include "platform/win32/user_state.h"
#include "platform/win32/window.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace
{
RECT ScreenRect()
{
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Client origin as WM_MOVE reports it: screen for a top-level window, the
// parent's client area for a child.
POINT ReportedOrigin(const CUserWindow& record)
{
    if (record.m_hParent != nullptr)
        return POINT{record.m_rcClient.left, record.m_rcClient.top};
    const RECT rect = ClientRectOnScreen(record);
    return POINT{rect.left, rect.top};
}

// The screen for the desktop window; for a local window, shape(record, client area on screen).
template <typename Shape> BOOL QueryRect(HWND window, LPRECT rect, Shape shape)
{
    if (rect == nullptr)
        return FALSE;
    const std::shared_ptr<CUserWindow> any = AnyWindow(window);
    // The desktop is tested first because it has no frame or client area of its own; both
    // rectangle queries give the whole screen.
    if (any != nullptr && any->m_bDesktop)
    {
        *rect = ScreenRect();
        return TRUE;
    }
    const CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return FALSE;
    *rect = shape(*record, ClientRectOnScreen(*record));
    return TRUE;
}
} // namespace

// Sends WM_SIZE and WM_MOVE only for values that differ from the last ones sent, so calling it
// without a change is harmless. A minimized window is told nothing and keeps its last sent values.
void SendSizeAndMove(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr || record->m_bMinimized)
        return;
    const RECT rect = ClientRectOnScreen(*record);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width != record->m_nSentWidth || height != record->m_nSentHeight)
    {
        // Stored before sending: a handler that calls SetWindowPos comes back into this function
        // and must not get the same size again.
        record->m_nSentWidth = width;
        record->m_nSentHeight = height;
        SendToWindow(window, WM_SIZE, record->m_bMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     MAKELPARAM(width, height));
    }
    // The WM_SIZE handler may have destroyed or moved the window, so both record and origin are
    // read afresh.
    record = LocalWindow(window);
    if (record == nullptr)
        return;
    const POINT origin = ReportedOrigin(*record);
    if (origin.x != record->m_ptSent.x || origin.y != record->m_ptSent.y)
    {
        record->m_ptSent = origin;
        SendToWindow(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    return QueryRect(window, rect,
                     [](const CUserWindow& record, const RECT& client)
                     {
                         // Adds the frame back around the client area. A 640 by 480 client at
                         // (100, 100) with insets 8, 31, 8, 8 gives (92, 69) to (748, 588).
                         const RECT insets = FrameInsets(record.m_nStyle, record.m_nExStyle);
                         return RECT{client.left - insets.left, client.top - insets.top,
                                     client.right + insets.right, client.bottom + insets.bottom};
                     });
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    return QueryRect(window, rect,
                     [](const CUserWindow&, const RECT& client) {
                         // Client coordinates start at the client area's own corner, so right and
                         // bottom are its width and height.
                         return RECT{0, 0, client.right - client.left, client.bottom - client.top};
                     });
}

// Takes the outer rectangle and applies only the parts that the flags leave on. Size and place
// come first, then the topmost state, the messages, and last showing, hiding or activation.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return FALSE;
    const RECT insets = FrameInsets(record->m_nStyle, record->m_nExStyle);
    const int clientX = x + insets.left;
    const int clientY = y + insets.top;
    // A size smaller than the frame gives an empty client area, not a negative one.
    const int clientWidth = std::max(0, width - static_cast<int>(insets.left + insets.right));
    const int clientHeight = std::max(0, height - static_cast<int>(insets.top + insets.bottom));
    SDL_Window* sdl = record->m_pSdlWindow;
    if (sdl != nullptr && record->m_nPictureWidth > 0)
    {
        // Full screen stays where it is; the picture takes the size.
        if ((flags & SWP_NOSIZE) == 0)
        {
            record->m_nPictureWidth = std::max(clientWidth, 1);
            record->m_nPictureHeight = std::max(clientHeight, 1);
        }
    }
    else if (sdl != nullptr)
    {
        const RECT now = ClientRectOnScreen(*record);
        // SDL is called only for a real change, and with at least one pixel each way.
        if ((flags & SWP_NOSIZE) == 0 &&
            (clientWidth != now.right - now.left || clientHeight != now.bottom - now.top))
            SDL_SetWindowSize(sdl, std::max(clientWidth, 1), std::max(clientHeight, 1));
        if ((flags & SWP_NOMOVE) == 0 && (clientX != now.left || clientY != now.top))
            SDL_SetWindowPosition(sdl, clientX, clientY);
    }
    else
    {
        RECT& rect = record->m_rcClient;
        if ((flags & SWP_NOSIZE) == 0)
        {
            // Sizing keeps the top left corner, and the move below keeps the size just set, so the
            // two work alone or together.
            rect.right = rect.left + clientWidth;
            rect.bottom = rect.top + clientHeight;
        }
        if ((flags & SWP_NOMOVE) == 0)
        {
            const LONG w = rect.right - rect.left;
            const LONG h = rect.bottom - rect.top;
            rect = RECT{clientX, clientY, clientX + w, clientY + h};
        }
    }
    // Only the two topmost values have an effect; any other insertAfter leaves the order as it is.
    if ((flags & SWP_NOZORDER) == 0 && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST))
    {
        const bool topmost = insertAfter == HWND_TOPMOST;
        record->m_nExStyle =
            topmost ? (record->m_nExStyle | WS_EX_TOPMOST) : (record->m_nExStyle & ~WS_EX_TOPMOST);
        if (sdl != nullptr)
            SDL_SetWindowAlwaysOnTop(sdl, topmost ? SDL_TRUE : SDL_FALSE);
    }
    // Sent before showing, so the window procedure knows the new size by then. What follows uses
    // the handle, as a handler may have destroyed the window.
    SendSizeAndMove(window);
    const bool activate = (flags & SWP_NOACTIVATE) == 0;
    // Showing wins if both show and hide are asked for. With neither, the window is activated only
    // if it is visible and SWP_NOACTIVATE is not set.
    if ((flags & SWP_SHOWWINDOW) != 0)
        ShowWindow(window, activate ? SW_SHOW : SW_SHOWNA);
    else if ((flags & SWP_HIDEWINDOW) != 0)
        ShowWindow(window, SW_HIDE);
    else if (activate && IsWindowVisible(window))
        ActivateWindow(window);
    return TRUE;
}

// Sets place and size together without activating the window or changing its order. The repaint
// flag is ignored.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL)
{
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}
