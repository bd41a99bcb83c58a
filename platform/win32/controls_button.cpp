/*
 * Implements the button class, whose check state lives in a CButtonState attached at WM_NCCREATE.
 * Changes to it raise a revision count, and clicks are reported to the parent as WM_COMMAND.
 */
#include "platform/win32/dialog_state.h"
#include "platform/win32/message_queue.h"

namespace
{
bool IsCheckBox(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    // The mask drops modifier bits: BS_AUTOCHECKBOX with BS_PUSHLIKE is 0x0012, which masks to
    // 0x0002 and still counts as a check box.
    return record != nullptr && (record->m_nStyle & BS_TYPEMASK) == BS_AUTOCHECKBOX;
}
} // namespace

// Push buttons, automatic check boxes and group boxes.
LRESULT CALLBACK ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCREATE:
        if (CUserWindow* record = LocalWindow(window))
            record->m_pExtension = std::make_shared<CButtonState>();
        return TRUE;
    case BM_GETCHECK:
    {
        CButtonState* state = ButtonStateOf(window);
        return state != nullptr ? static_cast<LRESULT>(state->m_nCheck) : BST_UNCHECKED;
    }
    case BM_SETCHECK:
    {
        CButtonState* state = ButtonStateOf(window);
        if (state == nullptr || !IsCheckBox(window))
            return 0;
        // Any nonzero value is stored as BST_CHECKED, so a wParam of 2 becomes 1.
        const UINT check = wParam == BST_UNCHECKED ? BST_UNCHECKED : BST_CHECKED;
        if (state->m_nCheck != check)
        {
            state->m_nCheck = check;
            ++state->m_nRevision;
        }
        return 0;
    }
    case BM_CLICK:
    {
        // A disabled button takes no clicks; a group box is no button.
        CUserWindow* record = LocalWindow(window);
        if (record == nullptr || (record->m_nStyle & WS_DISABLED) != 0 ||
            (record->m_nStyle & BS_TYPEMASK) == BS_GROUPBOX)
            return 0;
        CButtonState* state = ButtonStateOf(window);
        if (state != nullptr && IsCheckBox(window))
        {
            state->m_nCheck = state->m_nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            ++state->m_nRevision;
        }
        // Sent after the toggle, so a parent that reads the check while handling BN_CLICKED gets
        // the new value.
        NotifyParent(window, BN_CLICKED);
        return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE:
    {
        // The default handling stores the new text first; the revision is raised once the change
        // can be read.
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        NoteControlChange(window);
        return result;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
