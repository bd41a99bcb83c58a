/*
 * Declares the handles, records, message numbers and flags that window procedures and the window
 * layer exchange. A message travels as an MSG whose wParam and lParam often hold two 16-bit
 * halves: the MAKE macros pack them, and the LOWORD, HIWORD and GET macros take them apart. Flag
 * groups combine with |, while other groups are plain numbers that must be compared whole,
 * sometimes after masking.
 */
#pragma once
// Types, constants and word helpers of the window, message and input layer.
// Values are this layer's own, except where the program's data fixes them
// (window style bits, virtual-key codes, key lParam bits, wheel units).
#include "platform/win32/win32_types.h"

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

// Pointer-sized, so that a window's user data or procedure fits where a LONG might be too small.
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
// Sixteen bits, which lets MAKEINTATOM pass an atom in place of a class name.
typedef WORD ATOM;

// The tag structs stay undefined here: they only give each handle a pointer type of its own, so
// that mixing an HMENU with an HBRUSH fails to compile.
struct HICON__;
typedef HICON__* HICON;
// The same type as HICON, so the compiler doesn't tell the two apart.
typedef HICON HCURSOR;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
struct HMENU__;
typedef HMENU__* HMENU;
// Other handles convert to this implicitly; the way back needs a cast.
typedef void* HGDIOBJ;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// A WM_TIMER message carries this pointer in lParam, null when the timer has none.
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
// A looked-up entry point; cast it to its own type before the call.
typedef void(WINAPI* FARPROC)();

struct POINT
{
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

// right and bottom lie just outside the area: width is right - left, so 10 to 50 is 40 wide.
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// The registered record, CWindowClass, has no fields for the class extra bytes, icon, background
// or menu name.
struct WNDCLASSW
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    // Bytes that each window of the class gets for itself.
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

// Handed to WM_NCCREATE and WM_CREATE in lParam.
struct CREATESTRUCTW
{
    // The last argument of the create call, handed through to the window procedure.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, so a positional initialiser in the usual order
    // would swap them.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

// A display mode: the fields named in dmFields are meaningful.
struct DEVMODEW
{
    WCHAR dmDeviceName[32];
    WORD dmSize;
    WORD dmDriverExtra;
    // DM_ bits: a request for a size alone sets DM_PELSWIDTH | DM_PELSHEIGHT, which is 6.
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};

// Word helpers.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xFFFF))
// Bits above 31 are dropped: 0x12345678 gives 0x1234.
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xFFFF))
// Each half is cut to 16 bits first, so a negative low half can't spill into the high one:
// MAKELONG(-1, 2) is 0x0002FFFF.
#define MAKELONG(lo, hi)                                                                                     \
    (static_cast<LONG>(static_cast<DWORD>(static_cast<WORD>(lo)) |                                           \
                       (static_cast<DWORD>(static_cast<WORD>(hi)) << 16)))
// The step through DWORD stops sign extension: a high half of 0x8000 gives 0x80000000 even where
// LPARAM has 64 bits.
#define MAKELPARAM(lo, hi) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))))
#define MAKEWPARAM(lo, hi) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))))
// The cast to SHORT keeps coordinates left of or above the origin negative: 0xFFFB gives -5, where
// plain LOWORD would give 65531.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<SHORT>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<SHORT>(HIWORD(lp))))
// Signed as well: a high word of 0xFF88 is -120, one notch backwards.
#define GET_WHEEL_DELTA_WPARAM(wp) (static_cast<SHORT>(HIWORD(wp)))
#define GET_KEYSTATE_WPARAM(wp) (LOWORD(wp))
#define GET_XBUTTON_WPARAM(wp) (HIWORD(wp))
// The result is a number in a pointer's clothing and must not be dereferenced; IS_INTRESOURCE
// tells it from a real string.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTATOM(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// Null passes this test too.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

// Window messages.
#define WM_NULL 0x0000
// These numbers differ from those of Windows (0x0005 is WM_CLOSE here, WM_SIZE there), so messages
// must be compared by name.
#define WM_CREATE 0x0001
#define WM_NCCREATE 0x0002
#define WM_DESTROY 0x0003
#define WM_NCDESTROY 0x0004
#define WM_CLOSE 0x0005
#define WM_QUIT 0x0006
#define WM_MOVE 0x0010
#define WM_SIZE 0x0011
#define WM_SHOWWINDOW 0x0012
#define WM_ACTIVATE 0x0013
#define WM_SETFOCUS 0x0014
#define WM_KILLFOCUS 0x0015
#define WM_ENABLE 0x0016
#define WM_CANCELMODE 0x0017
#define WM_SETCURSOR 0x0018
#define WM_CAPTURECHANGED 0x0019
#define WM_PAINT 0x001A
#define WM_SETTEXT 0x0020
#define WM_GETTEXT 0x0021
#define WM_GETTEXTLENGTH 0x0022
#define WM_TIMER 0x0030
#define WM_COMMAND 0x0031
#define WM_INITDIALOG 0x0033
// WM_KEYFIRST and WM_KEYLAST are the inclusive ends of a filter range and share values with real
// messages. A new key message has to lie between them, or the range must grow; the mouse range
// below works alike.
#define WM_KEYFIRST 0x0040
#define WM_KEYDOWN 0x0040
#define WM_KEYUP 0x0041
#define WM_CHAR 0x0042
#define WM_SYSKEYDOWN 0x0043
#define WM_SYSKEYUP 0x0044
#define WM_SYSCHAR 0x0045
#define WM_KEYLAST 0x0045
#define WM_MOUSEFIRST 0x0050
#define WM_MOUSEMOVE 0x0050
#define WM_LBUTTONDOWN 0x0051
#define WM_LBUTTONUP 0x0052
#define WM_RBUTTONDOWN 0x0053
#define WM_RBUTTONUP 0x0054
#define WM_MBUTTONDOWN 0x0055
#define WM_MBUTTONUP 0x0056
#define WM_XBUTTONDOWN 0x0057
#define WM_XBUTTONUP 0x0058
#define WM_MOUSEWHEEL 0x0059
#define WM_MOUSELAST 0x0059
// Private messages of window classes start here and those of the application at WM_APP, so the
// layer's own numbers stay below.
#define WM_USER 0x0400
#define WM_APP 0x8000

// WM_SIZE wParam.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_ACTIVATE low word of wParam.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SETCURSOR hit-test code.
#define HTCLIENT 1

// Mouse wParam flags.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define MK_XBUTTON1 0x0020
#define MK_XBUTTON2 0x0040
// A button number in the high word of the WM_XBUTTON messages, unlike MK_XBUTTON1, a held-button
// flag in the low word.
#define XBUTTON1 0x0001
#define XBUTTON2 0x0002
#define WHEEL_DELTA 120

// PeekMessageW options.
#define PM_NOREMOVE 0x0000
// PM_NOREMOVE is 0, so it shows only as the absence of this bit.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// MsgWaitForMultipleObjects.
#define QS_ALLINPUT 0x04FF
// The base of a range: handle i answers WAIT_OBJECT_0 + i, and waiting input answers WAIT_OBJECT_0
// plus the handle count.
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
// Equal to WAIT_FAILED, but this one is a timeout argument and the other a result.
#define INFINITE 0xFFFFFFFFu

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
// Both WS_BORDER and WS_DLGFRAME: a test for a caption must compare the masked value with
// WS_CAPTION, since a border alone gives non-zero.
#define WS_CAPTION 0x00C00000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX: the meaning depends
// on whether the window is a control.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_OVERLAPPEDWINDOW                                                                                  \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000002L

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0004
#define CS_OWNDC 0x0008

// The lowest 32-bit int, so that ordinary negative positions such as -5 stay usable.
#define CW_USEDEFAULT (static_cast<int>(0x80000000))

// Window words.
#define GWL_STYLE (-1)
// Negative, because indices from 0 up address the window's extra bytes.
#define GWL_EXSTYLE (-2)
#define GWLP_WNDPROC (-3)
#define GWLP_HINSTANCE (-4)
#define GWLP_ID (-5)
#define GWLP_USERDATA (-6)

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
// An alias of SW_SHOWNORMAL: a switch can't list both as cases.
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 7
#define SW_RESTORE 8
#define SW_SHOWDEFAULT 9

// SetWindowPos.
#define HWND_TOP (reinterpret_cast<HWND>(0))
// Stacking positions cast to HWND, not handles of windows; HWND_TOP equals null.
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(-2))
// The SWP_NO flags switch parts off, so passing 0 asks for move, resize and restacking together.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0100
#define SWP_NOSENDCHANGING 0x0200

// Timers.
#define USER_TIMER_MINIMUM 10u
// The largest 32-bit int, so that a timer's period fits the int that MillisecondsToNextTimer
// returns.
#define USER_TIMER_MAXIMUM 0x7FFFFFFFu

// Message boxes.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_YESNO 0x00000002L
// The button sets are numbers, not bits: mask with this before comparing.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
// Equal to MB_ICONHAND | MB_ICONQUESTION, so testing single bits would mistake it for either;
// compare under MB_ICONMASK.
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0L
#define MB_SETFOREGROUND 0x00000100L
#define MB_TOPMOST 0x00000200L
#define MB_TASKMODAL 0x00000400L
#define MB_SYSTEMMODAL 0x00000800L

// Dialog and message-box answers.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// GetSystemMetrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXBORDER 2
#define SM_CYBORDER 3
#define SM_CXFIXEDFRAME 4
#define SM_CYFIXEDFRAME 5
#define SM_CXSIZEFRAME 6
#define SM_CYSIZEFRAME 7
#define SM_CYCAPTION 8
#define SM_MOUSEPRESENT 9
#define SM_CMOUSEBUTTONS 10
#define SM_MOUSEWHEELPRESENT 11
#define SM_CMONITORS 80

// Display modes.
#define DM_BITSPERPEL 0x00000001L
#define DM_PELSWIDTH 0x00000002L
#define DM_PELSHEIGHT 0x00000004L
#define DM_DISPLAYFREQUENCY 0x00000008L
#define DM_DISPLAYFLAGS 0x00000010L
// Mode numbers count up from 0, so the two top DWORD values can't meet a real one.
#define ENUM_CURRENT_SETTINGS (static_cast<DWORD>(-1))
#define ENUM_REGISTRY_SETTINGS (static_cast<DWORD>(-2))
#define CDS_UPDATEREGISTRY 0x00000001L
#define CDS_TEST 0x00000002L
#define CDS_FULLSCREEN 0x00000004L
#define DISP_CHANGE_SUCCESSFUL 0
// Not a failure although non-zero; failures are negative.
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define DISP_CHANGE_NOTUPDATED (-3)
#define DISP_CHANGE_BADFLAGS (-4)
#define DISP_CHANGE_BADPARAM (-5)

// Stock objects and system resources.
#define WHITE_BRUSH 0
#define GRAY_BRUSH 1
#define BLACK_BRUSH 2
#define NULL_BRUSH 3
#define IDC_ARROW MAKEINTRESOURCEW(0x7001)
#define IDC_WAIT MAKEINTRESOURCEW(0x7002)
#define IDI_APPLICATION MAKEINTRESOURCEW(0x7101)

// Virtual keys.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x03
#define VK_XBUTTON1 0x04
#define VK_XBUTTON2 0x05
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
// Letters and digits have no names here: their key codes are the ASCII codes of 'A' to 'Z' and '0'
// to '9'.
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
// Consecutive, so digit n is VK_NUMPAD0 + n; the function keys run on from VK_F1 likewise.
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// Codes for one side, beside the side-neutral VK_SHIFT, VK_CONTROL and VK_MENU.
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_8 0xDF
#define VK_OEM_102 0xE2

// Key message lParam: bits 0-15 repeat count, 16-23 scan code, 24 extended
// key, 29 Alt held, 30 key was down before, 31 key is being released.
#define KEYDATA_REPEAT_MASK 0x0000FFFFu
// Shift right by this, then mask with 0xFF, since the flag bits lie above.
#define KEYDATA_SCAN_SHIFT 16
#define KEYDATA_EXTENDED 0x01000000u
#define KEYDATA_ALT_DOWN 0x20000000u
#define KEYDATA_WAS_DOWN 0x40000000u
// Releasing the key with scan code 0x1E gives 0xC01E0001: released, was down, repeat count 1.
#define KEYDATA_RELEASED 0x80000000u
