/*
 * Addresses a dialog's controls by id and switches windows between enabled and disabled. The item
 * functions look the control up with GetDlgItem and forward to it as messages, so the control's
 * own procedure does the work.
 */
#include "platform/win32/dialog_state.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/window.h"

HWND GetDlgItem(HWND dialog, int id)
{
    CUserWindow* record = LocalWindow(dialog);
    if (record == nullptr)
        return nullptr;
    // Searches direct children in list order; where ids repeat, as with IDC_STATIC, the first
    // match wins.
    for (HWND child : record->m_listChildren)
    {
        const CUserWindow* control = LocalWindow(child);
        if (control != nullptr && control->m_nId == id)
            return child;
    }
    return nullptr;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND control = GetDlgItem(dialog, id);
    // A missing control answers 0, which IsDlgButtonChecked passes on as BST_UNCHECKED.
    return control != nullptr ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    const HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SetWindowTextW(control, text) : FALSE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    const HWND control = GetDlgItem(dialog, id);
    if (control == nullptr)
        return FALSE;
    SendMessageW(control, BM_SETCHECK, check, 0);
    // TRUE means that the control exists; a push button ignores BM_SETCHECK and still gives TRUE.
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return FALSE;
    const bool wasDisabled = (record->m_nStyle & WS_DISABLED) != 0;
    // Already in the wanted state: disabling a disabled window answers TRUE and sends nothing.
    if (wasDisabled == (enable == FALSE))
        return wasDisabled ? TRUE : FALSE;
    if (enable != FALSE)
        record->m_nStyle &= ~static_cast<DWORD>(WS_DISABLED);
    else
        record->m_nStyle |= WS_DISABLED;
    // The style is changed first, so a WM_ENABLE handler that calls IsWindowEnabled gets the new
    // state.
    SendToWindow(window, WM_ENABLE, enable != FALSE ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window)
{
    const CUserWindow* record = LocalWindow(window);
    return record != nullptr && (record->m_nStyle & WS_DISABLED) == 0 ? TRUE : FALSE;
}
