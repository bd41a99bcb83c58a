#pragma once
// Modal dialogs from templates that the program describes in code, with
// buttons, check boxes, group boxes and drop-down lists. The controls are
// child windows of the dialog's window record and carry the dialog
// procedure's messages; a GTK window shows them when a display is there.
// Without one (no display, an offscreen or dummy SDL video driver, or a
// driver set with SetDialogDriver) the dialog runs without a view.
#include "platform/win32/user_types.h"

#include <cstddef>
#include <functional>

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Template styles (low word of a dialog's or control's style; the window
// style bits stay in the high word).
#define DS_MODALFRAME 0x0001L
#define DS_CENTER 0x0002L

#define BS_PUSHBUTTON 0x0000L
#define BS_DEFPUSHBUTTON 0x0001L
#define BS_AUTOCHECKBOX 0x0002L
#define BS_GROUPBOX 0x0003L
#define BS_TYPEMASK 0x000FL
#define BS_PUSHLIKE 0x0010L
#define BS_FLAT 0x0020L

#define CBS_DROPDOWNLIST 0x0001L

// Control messages.
#define BM_GETCHECK 0x0100
#define BM_SETCHECK 0x0101
#define BM_CLICK 0x0102

#define CB_ADDSTRING 0x0140
#define CB_RESETCONTENT 0x0141
#define CB_GETCOUNT 0x0142
#define CB_GETCURSEL 0x0143
#define CB_SETCURSEL 0x0144
#define CB_GETITEMDATA 0x0145
#define CB_SETITEMDATA 0x0146
#define CB_GETLBTEXT 0x0147
#define CB_GETLBTEXTLEN 0x0148

#define CB_OKAY 0
#define CB_ERR (-1)

#define BST_UNCHECKED 0
#define BST_CHECKED 1

// Notification codes (high word of WM_COMMAND's wParam).
#define BN_CLICKED 0
#define CBN_SELCHANGE 1

// The id of controls that nobody asks for (group boxes).
#define IDC_STATIC (-1)

enum DialogControlKind
{
    DIALOG_CONTROL_BUTTON,   // push buttons, check boxes and group boxes (BS_ styles)
    DIALOG_CONTROL_COMBOBOX, // drop-down lists
};

// One control: positions and sizes in dialog units (a quarter of the font's
// average character width, an eighth of its height).
struct DialogControlTemplate
{
    DialogControlKind m_nKind;
    int m_nId;
    const WCHAR* m_szText;
    short m_nX, m_nY, m_nWidth, m_nHeight;
    DWORD m_nStyle;
};

struct DialogTemplate
{
    const WCHAR* m_szTitle;
    const WCHAR* m_szFontName;
    WORD m_nFontSize; // points
    DWORD m_nStyle;
    short m_nX, m_nY, m_nWidth, m_nHeight;
    const DialogControlTemplate* m_pControls;
    size_t m_nControlCount;
};

// Makes the template known under the id (MAKEINTRESOURCEW(id) names it); the
// template must stay alive while it is registered. A second call replaces it.
BOOL RegisterDialogTemplate(WORD id, const DialogTemplate* dialogTemplate);

// Creates the dialog, sends WM_INITDIALOG (lParam = initParam) and runs until
// EndDialog; answers EndDialog's result, or -1 when the template is unknown or
// the dialog cannot be made. A dialog without view is driven by the driver
// when one is set; posted messages are dispatched meanwhile; once nothing is
// left to do it is closed as if by its close box (WM_COMMAND IDCANCEL).
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);

// Test seam: called with the dialog once it is initialised; while set, dialogs
// run without view. An empty function clears it.
typedef std::function<void(HWND dialog)> DialogDriver;
void SetDialogDriver(DialogDriver driver);

HWND GetDlgItem(HWND dialog, int id);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// Sets or clears WS_DISABLED and sends WM_ENABLE on a change; answers
// whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
