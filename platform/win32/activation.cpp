/*
 * Keeps the process's active window and focus window in two globals and turns changes to them into
 * WM_ACTIVATE, WM_KILLFOCUS and WM_SETFOCUS messages. A global is written before its message goes
 * out, so a window procedure that asks sees the new state. Procedures may change activation or
 * destroy windows while they run, so state and records are checked again after a send. SetFocus
 * and SetForegroundWindow both pass through ActivateWindow.
 */
#include "platform/win32/message_queue.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/user_state.h"
#include "platform/win32/window.h"

#include <SDL2/SDL.h>

namespace
{
HWND g_hActive = nullptr;
HWND g_hFocus = nullptr;
// A count, not a flag, because a procedure handling WM_ACTIVATE can set off another deactivation
// inside the first.
int g_nDeactivating = 0;

void MoveFocus(HWND window)
{
    const HWND old = g_hFocus;
    if (old == window)
        return;
    g_hFocus = window;
    if (old != nullptr)
        SendToWindow(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // If the WM_KILLFOCUS handler moved the focus elsewhere, that nested call has sent its own
    // messages and this one would be stale.
    if (window != nullptr && g_hFocus == window)
        SendToWindow(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}
} // namespace

void ActivateWindow(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr || record->m_hParent != nullptr || g_hActive == window)
        return;
    const HWND old = g_hActive;
    if (old != nullptr)
        DeactivateWindow(old, window);
    // Looked up again because the old window's procedure ran meanwhile and may have destroyed this
    // one.
    record = LocalWindow(window);
    if (record == nullptr)
        return;
    // Active before the message, so that what the procedure does (restoring,
    // showing) does not activate it again.
    g_hActive = window;
    SendToWindow(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, record->m_bMinimized ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
    // Focus already inside the window, perhaps set while it handled WM_ACTIVATE, stays where it
    // is.
    if (g_hActive == window && !IsSelfOrDescendant(window, g_hFocus))
        MoveFocus(window);
}

void DeactivateWindow(HWND window, HWND next)
{
    if (g_hActive != window || window == nullptr)
        return;
    g_hActive = nullptr;
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return;
    ++g_nDeactivating;
    SendToWindow(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, record->m_bMinimized ? 1 : 0),
                 reinterpret_cast<LPARAM>(next));
    --g_nDeactivating;
    // Focus passing to another window of ours moves when that one is active.
    if (next == nullptr && g_hFocus != nullptr && IsSelfOrDescendant(window, g_hFocus))
        MoveFocus(nullptr);
}

bool InDeactivation()
{
    return g_nDeactivating > 0;
}

void ForgetFocusOf(HWND window)
{
    // Clears the state without sending messages, unlike MoveFocus and DeactivateWindow.
    if (g_hFocus != nullptr && IsSelfOrDescendant(window, g_hFocus))
        g_hFocus = nullptr;
    if (g_hActive == window)
        g_hActive = nullptr;
}

HWND SetFocus(HWND window)
{
    const HWND old = g_hFocus;
    if (window == nullptr)
    {
        MoveFocus(nullptr);
        return old;
    }
    if (LocalWindow(window) == nullptr)
        return nullptr;
    const HWND top = TopLevelOf(window);
    if (g_hActive != top)
        ActivateWindow(top);
    // Activation has run window procedures, so the target may be gone by now.
    if (LocalWindow(window) != nullptr)
        MoveFocus(window);
    return old;
}

HWND GetFocus()
{
    return g_hFocus;
}

HWND GetActiveWindow()
{
    return g_hActive;
}

HWND GetForegroundWindow()
{
    return g_hActive;
}

BOOL SetForegroundWindow(HWND window)
{
    const std::shared_ptr<CUserWindow> any = AnyWindow(window);
    if (any != nullptr && any->m_bRemote)
        return SendInstanceRequest(any->m_szClassName, "raise") ? TRUE : FALSE;
    const HWND top = TopLevelOf(window);
    CUserWindow* record = LocalWindow(top);
    if (record == nullptr)
        return FALSE;
    if (record->m_pSdlWindow != nullptr)
        SDL_RaiseWindow(record->m_pSdlWindow);
    ActivateWindow(top);
    return TRUE;
}
