#pragma once
// Inside the window layer: the records behind window handles and classes.
// Layers built on top (dialogs and their controls) use these records too.
#include "platform/win32/user_types.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

struct CWindowClass
{
    std::u16string m_szName;
    ATOM m_nAtom = 0;
    UINT m_nStyle = 0;
    WNDPROC m_pfnWndProc = nullptr;
    int m_nWndExtra = 0;
    HINSTANCE m_hInstance = nullptr;
    HCURSOR m_hCursor = nullptr;
};

struct CUserWindow
{
    HWND m_hWnd = nullptr;
    // A window of another process, found through its class (single instance).
    bool m_bRemote = false;
    bool m_bDesktop = false;
    bool m_bDestroying = false;
    bool m_bDestroyed = false;

    std::u16string m_szClassName;
    WNDPROC m_pfnWndProc = nullptr;
    HINSTANCE m_hInstance = nullptr;
    DWORD m_nStyle = 0;
    DWORD m_nExStyle = 0;
    HWND m_hParent = nullptr; // null for a top-level window
    LONG_PTR m_nId = 0;       // a child's control id
    LONG_PTR m_nUserData = 0;
    std::vector<unsigned char> m_abExtra; // the class's window extra bytes
    std::u16string m_szText;
    std::vector<std::pair<std::u16string, HANDLE>> m_listProps;
    std::vector<HWND> m_listChildren;

    // Top-level windows: the SDL window (null for a window drawn elsewhere).
    SDL_Window* m_pSdlWindow = nullptr;
    // Client area: in screen coordinates for a top-level window without SDL
    // window, in the parent's client coordinates for a child.
    RECT m_rcClient = {0, 0, 0, 0};
    // In full screen (full_screen.h): the picture size the program sees as its client area and screen,
    // 0 while the SDL window's own size is the client area.
    int m_nPictureWidth = 0;
    int m_nPictureHeight = 0;
    // The SDL window's size before full screen, which it gets back after.
    int m_nWindowedWidth = 0;
    int m_nWindowedHeight = 0;
    bool m_bVisible = false;
    bool m_bMinimized = false;
    bool m_bMaximized = false;
    // Shown by the window system and out of date (exposed, resized): WM_PAINT waits in the queue.
    bool m_bNeedsPaint = false;
    // The last WM_SIZE and WM_MOVE sent, so that SDL's own report of the same
    // change sends nothing again.
    int m_nSentWidth = -1;
    int m_nSentHeight = -1;
    POINT m_ptSent = {INT32_MIN, INT32_MIN};

    // Data of a layer built on top (a dialog's state, say).
    std::shared_ptr<void> m_pExtension;
};

// CreateWindowExW, for a layer that draws a top-level window itself (a
// dialog, say): withSdlWindow false makes its record without an SDL window.
HWND CreateLayerWindow(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                       int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param,
                       bool withSdlWindow);

// The live local record of a handle (not destroyed, not remote, not the
// desktop), or null.
CUserWindow* LocalWindow(HWND window);
// Any record of a handle, the desktop and remote windows included.
std::shared_ptr<CUserWindow> AnyWindow(HWND window);
// A new record with a fresh handle; handles are never reused.
std::shared_ptr<CUserWindow> NewWindowRecord();
// Drops the record: its handle becomes invalid.
void ForgetWindowRecord(HWND window);
// Live local windows in creation order.
std::vector<HWND> LocalWindows();
CUserWindow* WindowOfSdlId(uint32_t sdlWindowId);

CWindowClass* FindWindowClass(LPCWSTR nameOrAtom);
bool SameClassName(const std::u16string& a, const std::u16string& b);
// The class name of a name or an atom, for lookups of class names.
std::u16string ClassNameOf(LPCWSTR nameOrAtom);

// Frame thickness that AdjustWindowRectEx adds on each side.
RECT FrameInsets(DWORD style, DWORD exStyle);

// Client area in screen coordinates; for a top-level window its outer
// rectangle is that area grown by FrameInsets.
RECT ClientRectOnScreen(const CUserWindow& window);
HWND TopLevelOf(HWND window);
bool IsSelfOrDescendant(HWND ancestor, HWND window);

// Sends a message to a window's procedure (0 when the window is gone).
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Sends WM_SIZE and WM_MOVE when they differ from the last ones sent.
void SendSizeAndMove(HWND window);

// Activation and focus, as the layer's own calls and SDL's focus events do them.
void ActivateWindow(HWND window);
void DeactivateWindow(HWND window, HWND next);
// Whether a top-level window is being told that it lost the activation (inside its WM_ACTIVATE).
bool InDeactivation();
void ForgetFocusOf(HWND window);

// The cursor's capture, display counter and the window title of the text.
void ForgetCaptureOf(HWND window);
void ApplyCursorState();
void SetWindowTitleFromText(const CUserWindow& window);

// Window display changes made by ShowWindow and by SDL's reports of the same.
void MarkMinimized(HWND window);
void MarkRestored(HWND window, bool maximized);
