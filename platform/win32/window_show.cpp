/*
 * Carries out show, hide, minimize, maximize and restore commands, keeping the flags in the window
 * record, the WS_ style bits and the SDL window in step. ShowWindow picks the steps; MakeVisible,
 * Hide, MarkMinimized and MarkRestored change the record first and send messages afterwards. A
 * message handler may destroy the window, so code that goes on after a send looks the handle up
 * again instead of trusting the old record pointer.
 */
#include "platform/win32/full_screen.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/user_state.h"
#include "platform/win32/window.h"

#include <SDL2/SDL.h>

#include <string>

namespace
{
// Shows the window when hidden; false when the window went away meanwhile.
bool MakeVisible(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return false;
    if (!record->m_bVisible)
    {
        // Flag and style change before the message goes out, so a handler that calls ShowWindow
        // again finds the window visible and causes no second WM_SHOWWINDOW.
        record->m_bVisible = true;
        record->m_nStyle |= WS_VISIBLE;
        if (record->m_pSdlWindow != nullptr)
            SDL_ShowWindow(record->m_pSdlWindow);
        SendToWindow(window, WM_SHOWWINDOW, TRUE, 0);
    }
    return LocalWindow(window) != nullptr;
}

void Hide(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr || !record->m_bVisible)
        return;
    record->m_bVisible = false;
    record->m_nStyle &= ~WS_VISIBLE;
    if (record->m_pSdlWindow != nullptr)
        SDL_HideWindow(record->m_pSdlWindow);
    SendToWindow(window, WM_SHOWWINDOW, FALSE, 0);
    DeactivateWindow(window, nullptr);
}

SDL_Window* SdlOf(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    return record != nullptr ? record->m_pSdlWindow : nullptr;
}
} // namespace

void MarkMinimized(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr || record->m_bMinimized)
        return;
    record->m_bMinimized = true;
    record->m_nStyle |= WS_MINIMIZE;
    DeactivateWindow(window, nullptr);
    // The window may be gone after DeactivateWindow, so the earlier pointer is not used again.
    record = LocalWindow(window);
    if (record == nullptr)
        return;
    record->m_nSentWidth = 0;
    record->m_nSentHeight = 0;
    SendToWindow(window, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
}

void MarkRestored(HWND window, bool maximized)
{
    CUserWindow* record = LocalWindow(window);
    // A minimized window passes whichever way it comes back; one that is not minimized passes only
    // when its maximized state changes.
    if (record == nullptr || (!record->m_bMinimized && record->m_bMaximized == maximized))
        return;
    record->m_bMinimized = false;
    record->m_bMaximized = maximized;
    record->m_nStyle &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (maximized)
        record->m_nStyle |= WS_MAXIMIZE;
    // Sends the size even when it did not change.
    record->m_nSentWidth = -1;
    SendSizeAndMove(window);
}

BOOL ShowWindow(HWND window, int command)
{
    // LocalWindow refuses remote records, so they are handled first. SW_RESTORE, which is 9, goes
    // out as "show 9", and the answer is then the result of the request, not the earlier
    // visibility.
    const std::shared_ptr<CUserWindow> any = AnyWindow(window);
    if (any != nullptr && any->m_bRemote)
        return SendInstanceRequest(any->m_szClassName, "show " + std::to_string(command)) ? TRUE : FALSE;
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return FALSE;
    // Both values are read before the switch, because handlers run by it may destroy the record.
    const BOOL wasVisible = record->m_bVisible ? TRUE : FALSE;
    const bool topLevel = record->m_hParent == nullptr;
    switch (command)
    {
    case SW_HIDE:
        Hide(window);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        if (!MakeVisible(window))
            break;
        // Full screen is iconified by the window manager, which reports it; one that does not iconify
        // leaves the paused picture in full screen.
        if (IconifyScaledFullScreen(window))
            break;
        if (SDL_Window* sdl = SdlOf(window))
            SDL_MinimizeWindow(sdl);
        // The record is marked at once, so IsIconic is right without waiting for SDL to report the
        // change. A repeated call returns early and sends nothing.
        MarkMinimized(window);
        break;
    case SW_MAXIMIZE:
        if (!MakeVisible(window))
            break;
        if (SDL_Window* sdl = SdlOf(window))
            SDL_MaximizeWindow(sdl);
        MarkRestored(window, true);
        if (topLevel)
            ActivateWindow(window);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        if (!MakeVisible(window))
            break;
        // A window already in its normal state skips this and is only activated. The handle is
        // looked up anew because MakeVisible may have run handlers.
        if (IsIconic(window) || (LocalWindow(window) != nullptr && LocalWindow(window)->m_bMaximized))
        {
            if (SDL_Window* sdl = SdlOf(window))
                SDL_RestoreWindow(sdl);
            MarkRestored(window, false);
        }
        if (topLevel)
            ActivateWindow(window);
        break;
    case SW_SHOW:
        // Unlike SW_RESTORE, this leaves a minimized window minimized, and so does not activate
        // it.
        if (MakeVisible(window) && topLevel && !IsIconic(window))
            ActivateWindow(window);
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        MakeVisible(window);
        break;
    default:
        break;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND window)
{
    return LocalWindow(window) != nullptr ? TRUE : FALSE;
}

BOOL InvalidateRect(HWND window, const RECT* /*rect*/, BOOL /*erase*/)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return FALSE;
    record->m_bNeedsPaint = true;
    return TRUE;
}

BOOL IsIconic(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    return record != nullptr && record->m_bMinimized ? TRUE : FALSE;
}

// Walks up through the parents, and one hidden window on the way decides: a visible child of a
// hidden parent gives FALSE. A parent that LocalWindow refuses ends the walk with FALSE too.
BOOL IsWindowVisible(HWND window)
{
    for (CUserWindow* record = LocalWindow(window); record != nullptr;
         record = LocalWindow(record->m_hParent))
    {
        if (!record->m_bVisible)
            return FALSE;
        if (record->m_hParent == nullptr)
            return TRUE;
    }
    return FALSE;
}
