#pragma once
// Inside the dialog layer: the state that dialogs and controls keep in the
// extension slot of their window records, and the view that shows them.
#include "platform/win32/dialog.h"
#include "platform/win32/user_state.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern const WCHAR DIALOG_CLASS_NAME[];
extern const WCHAR BUTTON_CLASS_NAME[];
extern const WCHAR COMBOBOX_CLASS_NAME[];

// Registers the dialog and control classes on first use; false when one of
// them is missing.
bool EnsureDialogClasses();

struct CDialogState
{
    DLGPROC m_pfnProc = nullptr;
    bool m_bEnded = false;
    INT_PTR m_nResult = 0;
};

// What a view shows of a control besides its text and style; the revision
// grows with every change of it, its text or its enabled state.
struct CControlState
{
    uint32_t m_nRevision = 0;
};

struct CButtonState : CControlState
{
    UINT m_nCheck = BST_UNCHECKED;
};

struct CComboItem
{
    std::u16string m_szText;
    LPARAM m_nData;
};

struct CComboState : CControlState
{
    std::vector<CComboItem> m_listItems;
    int m_nSelected = CB_ERR;
};

// The state of a live window of the class, or null.
CDialogState* DialogStateOf(HWND dialog);
CButtonState* ButtonStateOf(HWND control);
CComboState* ComboStateOf(HWND control);
// Whichever of the two a control has.
CControlState* ControlStateOf(HWND control);

// Control procedures share these: the revision after a change of text or
// enabled state, and the notification of the parent.
void NoteControlChange(HWND control);
void NotifyParent(HWND control, WORD code);

// Pixels per four horizontal and per eight vertical dialog units.
struct DialogBaseUnits
{
    int m_nX;
    int m_nY;
};

// The base units of a dialog without view (those of an 8-point font).
constexpr DialogBaseUnits DEFAULT_BASE_UNITS = {6, 13};

// A dialog's window on the screen: it shows the model and turns the user's
// clicks and choices into the control messages.
class CDialogView
{
public:
    virtual ~CDialogView() = default;
    virtual DialogBaseUnits BaseUnits() const = 0;
    // Builds the widgets of the dialog's controls and shows them, over the owner when there is one.
    virtual bool Show(HWND dialog, HWND owner) = 0;
    // Handles the events that are waiting; true when there were some.
    virtual bool Pump() = 0;
    // Brings the widgets in line with the model.
    virtual void Refresh() = 0;
};

// The view of a dialog of the template, or null when there is no display.
std::unique_ptr<CDialogView> OpenDialogView(const DialogTemplate& dialogTemplate);

// The procedures of the three classes.
LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
