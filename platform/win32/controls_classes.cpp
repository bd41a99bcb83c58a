/*
 * Registers the dialog, button and combo box classes on demand and gives typed access to the state
 * that each window keeps in m_pExtension. The control procedures use these accessors, and report
 * to the dialog through NotifyParent.
 */
#include "platform/win32/dialog_state.h"
#include "platform/win32/window.h"

const WCHAR DIALOG_CLASS_NAME[] = u"DialogBox";
const WCHAR BUTTON_CLASS_NAME[] = u"Button";
const WCHAR COMBOBOX_CLASS_NAME[] = u"ComboBox";

namespace
{
bool EnsureClass(const WCHAR* name, WNDPROC procedure)
{
    // A class already registered counts as success, so each dialog can ask again.
    if (FindWindowClass(name) != nullptr)
        return true;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = name;
    return RegisterClassW(&windowClass) != 0;
}

template <class T> T* StateOf(HWND window, const WCHAR* className)
{
    CUserWindow* record = LocalWindow(window);
    // The class name tells which type m_pExtension holds, so it must match before the cast;
    // otherwise a button's state could be read as a combo box's.
    if (record == nullptr || record->m_pExtension == nullptr ||
        !SameClassName(record->m_szClassName, className))
        return nullptr;
    return static_cast<T*>(record->m_pExtension.get());
}
} // namespace

bool EnsureDialogClasses()
{
    return EnsureClass(DIALOG_CLASS_NAME, DialogWindowProc) &&
           EnsureClass(BUTTON_CLASS_NAME, ButtonWindowProc) &&
           EnsureClass(COMBOBOX_CLASS_NAME, ComboBoxWindowProc);
}

CDialogState* DialogStateOf(HWND dialog)
{
    return StateOf<CDialogState>(dialog, DIALOG_CLASS_NAME);
}

CButtonState* ButtonStateOf(HWND control)
{
    return StateOf<CButtonState>(control, BUTTON_CLASS_NAME);
}

CComboState* ComboStateOf(HWND control)
{
    return StateOf<CComboState>(control, COMBOBOX_CLASS_NAME);
}

CControlState* ControlStateOf(HWND control)
{
    if (CButtonState* button = ButtonStateOf(control))
        return button;
    return ComboStateOf(control);
}

void NoteControlChange(HWND control)
{
    if (CControlState* state = ControlStateOf(control))
        ++state->m_nRevision;
}

void NotifyParent(HWND control, WORD code)
{
    CUserWindow* record = LocalWindow(control);
    if (record == nullptr || record->m_hParent == nullptr)
        return;
    // The id shares wParam with the code and keeps its low 16 bits: -1 arrives as 0xFFFF.
    const WORD id = static_cast<WORD>(record->m_nId);
    SendToWindow(record->m_hParent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}
