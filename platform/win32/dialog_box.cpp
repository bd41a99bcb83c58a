/*
 * Runs modal dialogs: DialogBoxParamW finds the registered template, creates the dialog window and
 * its controls, sends WM_INITDIALOG and loops until the dialog ends. One loop serves a visible
 * view, the other a dialog without one. EndDialog and the loops meet in a shared CDialogState,
 * whose m_bEnded flag stops the loop and whose m_nResult becomes the answer. The owner is disabled
 * meanwhile and activated again at the end.
 */
#include "platform/win32/dialog_state.h"
#include "platform/win32/kernel.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/window.h"

#include <utility>
#include <vector>

namespace
{
// Rest between two looks at the view's events and the queue.
const DWORD kIdleSleep = 10;

struct CTemplateEntry
{
    WORD m_nId;
    const DialogTemplate* m_pTemplate;
};

std::vector<CTemplateEntry>& Templates()
{
    // Built on first use, so a template can be registered during static initialisation, whatever
    // the order of the source files.
    static std::vector<CTemplateEntry> list;
    return list;
}

DialogDriver& Driver()
{
    static DialogDriver driver;
    return driver;
}

const DialogTemplate* FindTemplate(LPCWSTR name)
{
    // Templates are known by number alone; a name that is a real string pointer finds nothing.
    if (name == nullptr || !IS_INTRESOURCE(name))
        return nullptr;
    const WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    for (const CTemplateEntry& entry : Templates())
        if (entry.m_nId == id)
            return entry.m_pTemplate;
    return nullptr;
}

int ToPixels(int units, int base, int per)
{
    // Adding half the divisor rounds to the nearest pixel for values of 0 and up: 7 units at base
    // 6 per 4 are 10.5, computed as (42 + 2) / 4 = 11.
    return (units * base + per / 2) / per;
}

RECT PixelRect(const DialogBaseUnits& units, int x, int y, int width, int height)
{
    const int left = ToPixels(x, units.m_nX, 4);
    const int top = ToPixels(y, units.m_nY, 8);
    // Width and height are converted on their own, not as the difference of two rounded edges, so
    // controls of equal size stay equal wherever they stand.
    return RECT{left, top, left + ToPixels(width, units.m_nX, 4), top + ToPixels(height, units.m_nY, 8)};
}

HWND CreateDialogWindow(const DialogTemplate& dialogTemplate, const DialogBaseUnits& units, HWND owner,
                        HINSTANCE instance)
{
    // The dialog is created hidden even if its template says visible; it is shown after
    // WM_INITDIALOG has filled it in.
    const DWORD style = dialogTemplate.m_nStyle & ~static_cast<DWORD>(WS_VISIBLE);
    const DWORD exStyle = (style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0;
    RECT rect = PixelRect(units, dialogTemplate.m_nX, dialogTemplate.m_nY, dialogTemplate.m_nWidth,
                          dialogTemplate.m_nHeight);
    // The template measures the client area, so the rectangle is widened by the frame before the
    // outer size is taken from it.
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return CreateLayerWindow(exStyle, DIALOG_CLASS_NAME, dialogTemplate.m_szTitle, style, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, instance,
                             nullptr, false);
}

bool CreateControls(HWND dialog, const DialogTemplate& dialogTemplate, const DialogBaseUnits& units,
                    HINSTANCE instance)
{
    for (size_t i = 0; i < dialogTemplate.m_nControlCount; ++i)
    {
        const DialogControlTemplate& control = dialogTemplate.m_pControls[i];
        const WCHAR* className =
            control.m_nKind == DIALOG_CONTROL_COMBOBOX ? COMBOBOX_CLASS_NAME : BUTTON_CLASS_NAME;
        const RECT rect = PixelRect(units, control.m_nX, control.m_nY, control.m_nWidth, control.m_nHeight);
        // For a child window the menu parameter carries the control id, by which GetDlgItem finds
        // it later.
        const HWND made =
            CreateWindowExW(0, className, control.m_szText, WS_CHILD | WS_VISIBLE | control.m_nStyle,
                            rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(control.m_nId)), instance, nullptr);
        if (made == nullptr)
            return false;
    }
    return true;
}

HWND FirstTabStop(HWND dialog)
{
    CUserWindow* record = LocalWindow(dialog);
    if (record == nullptr)
        return nullptr;
    for (HWND child : record->m_listChildren)
    {
        const CUserWindow* control = LocalWindow(child);
        // One comparison tests two bits: WS_TABSTOP must be set and WS_DISABLED clear.
        if (control != nullptr && (control->m_nStyle & (WS_TABSTOP | WS_DISABLED)) == WS_TABSTOP)
            return child;
    }
    return nullptr;
}

void EndAsCancelled(CDialogState& state)
{
    // A result already given through EndDialog is kept.
    if (!state.m_bEnded)
    {
        state.m_bEnded = true;
        state.m_nResult = IDCANCEL;
    }
}

// Dispatches one waiting message; false when none was waiting. WM_QUIT is
// put back for the caller's loop and ends the dialog.
bool DispatchOne(CDialogState& state)
{
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message == WM_QUIT)
    {
        PostQuitMessage(static_cast<int>(msg.wParam));
        EndAsCancelled(state);
        return true;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

bool Running(HWND dialog, const CDialogState& state)
{
    return !state.m_bEnded && IsWindow(dialog);
}

void RunWithView(HWND dialog, CDialogState& state, CDialogView& view)
{
    while (Running(dialog, state))
    {
        bool busy = view.Pump();
        // Checked before each message, because the one just dispatched may have ended or destroyed
        // the dialog. Whatever is still queued then is left for the caller's loop.
        while (Running(dialog, state) && DispatchOne(state))
            busy = true;
        view.Refresh();
        if (!busy)
            Sleep(kIdleSleep);
    }
}

// Without view nobody else can answer: once no message is waiting, the
// dialog is closed.
void RunWithoutView(HWND dialog, CDialogState& state)
{
    while (Running(dialog, state))
    {
        if (DispatchOne(state))
            continue;
        // DialogWindowProc turns this into an IDCANCEL command unless the dialog procedure handles
        // WM_CLOSE itself. If the procedure answers with EndDialog, its result stands; if it
        // ignores the command, the next call ends the dialog anyway, so the loop cannot spin.
        SendMessageW(dialog, WM_CLOSE, 0, 0);
        EndAsCancelled(state);
    }
}
} // namespace

LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // State is attached after the window is created, so messages sent during creation find none
    // and take the default path.
    const CDialogState* state = DialogStateOf(window);
    if (state != nullptr && state->m_pfnProc != nullptr)
    {
        const INT_PTR handled = state->m_pfnProc(window, message, wParam, lParam);
        if (handled != 0)
            return handled;
    }
    if (message == WM_CLOSE)
    {
        // The close box is the cancel button.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

BOOL RegisterDialogTemplate(WORD id, const DialogTemplate* dialogTemplate)
{
    if (dialogTemplate == nullptr ||
        (dialogTemplate->m_nControlCount != 0 && dialogTemplate->m_pControls == nullptr))
        return FALSE;
    // Replacing the entry in place keeps ids unique, so FindTemplate can stop at its first match.
    for (CTemplateEntry& entry : Templates())
        if (entry.m_nId == id)
        {
            entry.m_pTemplate = dialogTemplate;
            return TRUE;
        }
    Templates().push_back(CTemplateEntry{id, dialogTemplate});
    return TRUE;
}

void SetDialogDriver(DialogDriver driver)
{
    Driver() = std::move(driver);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam)
{
    const DialogTemplate* dialogTemplate = FindTemplate(templateName);
    if (dialogTemplate == nullptr || procedure == nullptr || !EnsureDialogClasses())
        return -1;
    // A copy, so that a SetDialogDriver call made while this dialog runs does not affect it.
    const DialogDriver driver = Driver();
    // Opened before the window exists because its base units decide the pixel size of the dialog
    // and its controls.
    std::unique_ptr<CDialogView> view = driver ? nullptr : OpenDialogView(*dialogTemplate);
    const DialogBaseUnits units = view != nullptr ? view->BaseUnits() : DEFAULT_BASE_UNITS;

    const HWND dialog = CreateDialogWindow(*dialogTemplate, units, owner, instance);
    if (dialog == nullptr)
        return -1;
    // Held here too: the loop reads it even when the dialog is destroyed.
    const std::shared_ptr<CDialogState> state = std::make_shared<CDialogState>();
    state->m_pfnProc = procedure;
    // From here on messages reach the dialog procedure, including those that arrive while the
    // controls are being made, before WM_INITDIALOG.
    LocalWindow(dialog)->m_pExtension = state;
    if (!CreateControls(dialog, *dialogTemplate, units, instance))
    {
        DestroyWindow(dialog);
        return -1;
    }

    // An owner that was disabled beforehand, perhaps by an outer dialog, must not be enabled when
    // this one ends.
    const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner) != FALSE;
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(FirstTabStop(dialog)), initParam);
    // The procedure may have called EndDialog during WM_INITDIALOG; the dialog is then never
    // shown.
    if (Running(dialog, *state))
    {
        ShowWindow(dialog, SW_SHOW);
        // If the view cannot be shown, the dialog still runs, without a view and without a driver,
        // and is cancelled once the queue is empty.
        if (view != nullptr && view->Show(dialog, owner))
            RunWithView(dialog, *state, *view);
        else
        {
            if (driver)
                driver(dialog);
            RunWithoutView(dialog, *state);
        }
    }
    view.reset();
    DestroyWindow(dialog);
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    // The owner may have been destroyed while the dialog ran. It is enabled before it is
    // activated.
    if (owner != nullptr && LocalWindow(owner) != nullptr)
        ActivateWindow(TopLevelOf(owner));
    // A dialog destroyed without EndDialog or a cancel has no result and answers -1.
    return state->m_bEnded ? state->m_nResult : -1;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    CDialogState* state = DialogStateOf(dialog);
    if (state == nullptr)
        return FALSE;
    // Merely marks the end: the window stays until the current message returns and DialogBoxParamW
    // leaves its loop and destroys it.
    state->m_bEnded = true;
    state->m_nResult = result;
    return TRUE;
}
