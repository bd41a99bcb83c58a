/*
 * Turns SDL's events into Win32 messages. PumpInput drains SDL's queue and passes each event to
 * Translate, which picks a handler by type. The key, text and mouse handlers choose a target
 * window, convert the data and queue the result through Post, while window events mostly act on
 * the window's record or the window layer directly. The handlers share the asynchronous key state,
 * which has to be updated before flags are read from it, and the last posted entry, through which
 * text joins its key press; both depend on events being handled in order.
 */
#include "platform/win32/close_signals.h"
#include "platform/win32/full_screen.h"
#include "platform/win32/key_map.h"
#include "platform/win32/key_state.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/mouse_cursor.h"
#include "platform/win32/queue_internal.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/user_state.h"
#include "platform/win32/utf16.h"
#include "platform/win32/window.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace
{
// Masking keeps negative coordinates as 16-bit values: x = -1, y = 2 gives 0x0002FFFF, from which
// a signed reading of the low word restores -1.
LPARAM PackPoint(int x, int y)
{
    return static_cast<LPARAM>(
        static_cast<DWORD>((static_cast<DWORD>(x) & 0xFFFFu) | ((static_cast<DWORD>(y) & 0xFFFFu) << 16)));
}

WPARAM MouseKeyFlags()
{
    WPARAM flags = 0;
    flags |= IsAsyncKeyDown(VK_LBUTTON) ? MK_LBUTTON : 0;
    flags |= IsAsyncKeyDown(VK_RBUTTON) ? MK_RBUTTON : 0;
    flags |= IsAsyncKeyDown(VK_MBUTTON) ? MK_MBUTTON : 0;
    flags |= IsAsyncKeyDown(VK_XBUTTON1) ? MK_XBUTTON1 : 0;
    flags |= IsAsyncKeyDown(VK_XBUTTON2) ? MK_XBUTTON2 : 0;
    flags |= IsAsyncKeyDown(VK_SHIFT) ? MK_SHIFT : 0;
    flags |= IsAsyncKeyDown(VK_CONTROL) ? MK_CONTROL : 0;
    return flags;
}

// The state key and its direction travel with the entry, apart from the message itself. takesText
// marks a key press that OnText may still give its characters.
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int stateKey = 0, bool stateDown = false,
          bool takesText = false)
{
    CQueuedMessage entry;
    entry.m_msg.hwnd = window;
    entry.m_msg.message = message;
    entry.m_msg.wParam = wParam;
    entry.m_msg.lParam = lParam;
    entry.m_nStateKey = stateKey;
    entry.m_bStateDown = stateDown;
    entry.m_bTakesText = takesText;
    PostEntry(std::move(entry));
}

// Keys go to the focus window when it lies in the window SDL names.
HWND KeyTarget(uint32_t sdlWindowId)
{
    // An unknown SDL window falls back to the focus window, which may be null, so callers test the
    // result.
    const HWND focus = GetFocus();
    CUserWindow* window = WindowOfSdlId(sdlWindowId);
    if (window == nullptr)
        return focus;
    if (focus != nullptr && IsSelfOrDescendant(window->m_hWnd, focus))
        return focus;
    return window->m_hWnd;
}

// Mouse input goes to the capturing window, else to the window SDL names;
// x and y become that window's client coordinates.
// A point on a full-screen window's SDL window, in the picture the program sees.
void PointInPicture(const CUserWindow& window, int* x, int* y)
{
    int width = 0, height = 0;
    CScreenFit fit;
    // Outside scaled full screen there is no fit, and the point stays as it is.
    if (!ScaledFullScreenFit(window.m_hWnd, false, &width, &height, &fit))
        return;
    const POINT point = PicturePoint(fit, width, height, *x, *y);
    *x = point.x;
    *y = point.y;
}

HWND MouseTarget(uint32_t sdlWindowId, int* x, int* y)
{
    CUserWindow* window = WindowOfSdlId(sdlWindowId);
    if (window != nullptr)
        PointInPicture(*window, x, y);
    POINT screen = {*x, *y};
    if (window != nullptr)
    {
        // Screen coordinates link the two windows. With client areas at (100, 50) and (80, 40),
        // the point (10, 10) in the first is (110, 60) on the screen and (30, 20) in the capturing
        // second.
        ClientToScreen(window->m_hWnd, &screen);
        NoteCursorPosition(screen);
    }
    const HWND capture = GetCapture();
    if (capture == nullptr)
        return window != nullptr ? window->m_hWnd : nullptr;
    if (window != nullptr && window->m_hWnd != capture)
    {
        POINT local = screen;
        ScreenToClient(capture, &local);
        *x = local.x;
        *y = local.y;
    }
    return capture;
}

void OnKey(const SDL_KeyboardEvent& event)
{
    CKeyCode code;
    if (!KeyCodeOf(event.keysym, &code))
        return;
    NoteKeyboardSeen();
    const bool down = event.type == SDL_KEYDOWN;
    // Read before the new state is noted; afterwards a first press would look like a repeat.
    const bool wasDown = IsAsyncKeyDown(code.m_nSideKey);
    // Noted before a target is sought, so the key state stays right even when no window takes the
    // key.
    NoteAsyncKey(code.m_nSideKey, down);
    const bool control = IsAsyncKeyDown(VK_CONTROL);
    const bool altHeld = IsAsyncKeyDown(VK_MENU);
    // Alt combinations and F10 are system keys; with Ctrl also held (AltGr) they are not.
    const bool system =
        !control && (altHeld || code.m_nVirtualKey == VK_MENU || code.m_nVirtualKey == VK_F10);
    const HWND target = KeyTarget(event.windowID);
    if (target == nullptr)
        return;
    // The low word is the repeat count, 1 here because a repeated press is posted as a message of
    // its own.
    DWORD data = 1u | (static_cast<DWORD>(code.m_nScanCode & 0xFF) << KEYDATA_SCAN_SHIFT);
    if (code.m_bExtended)
        data |= KEYDATA_EXTENDED;
    if (system && altHeld)
        data |= KEYDATA_ALT_DOWN;
    // A release carries this bit too, as the key was down before it.
    if (!down || event.repeat != 0 || wasDown)
        data |= KEYDATA_WAS_DOWN;
    if (!down)
        data |= KEYDATA_RELEASED;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    Post(target, message, static_cast<WPARAM>(code.m_nVirtualKey), static_cast<LPARAM>(data), code.m_nSideKey,
         down, down);
}

void OnText(const SDL_TextInputEvent& event)
{
    const std::u16string text = Utf8ToUtf16(event.text);
    if (text.empty())
        return;
    // SDL reports a key press before the text it makes, so the text belongs to the newest entry if
    // that is a press still without text. A second text for the same press is posted as characters
    // below.
    CQueuedMessage* last = LastPostedEntry();
    if (last != nullptr && last->m_bTakesText && last->m_szText.empty())
    {
        last->m_szText = text;
        return;
    }
    // Text without its key (an input method's): characters straight away.
    const HWND target = KeyTarget(event.windowID);
    if (target == nullptr)
        return;
    const bool system = IsAsyncKeyDown(VK_MENU) && !IsAsyncKeyDown(VK_CONTROL);
    // One message per UTF-16 unit: a character beyond the basic plane arrives as two, its
    // surrogates in order.
    for (char16_t unit : text)
        Post(target, system ? WM_SYSCHAR : WM_CHAR, unit, 1);
}

void OnMotion(const SDL_MouseMotionEvent& event)
{
    int x = event.x, y = event.y;
    const HWND target = MouseTarget(event.windowID, &x, &y);
    if (target == nullptr)
        return;
    // While the mouse is captured, the capturing window keeps its cursor and is not asked.
    if (GetCapture() == nullptr)
        SendToWindow(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    Post(target, WM_MOUSEMOVE, MouseKeyFlags(), PackPoint(x, y));
}

void OnButton(const SDL_MouseButtonEvent& event)
{
    int key = 0;
    UINT downMessage = 0, upMessage = 0;
    // Goes into the high word of wParam and stays 0 for the three main buttons.
    WORD xButton = 0;
    switch (event.button)
    {
    case SDL_BUTTON_LEFT:
        key = VK_LBUTTON;
        downMessage = WM_LBUTTONDOWN;
        upMessage = WM_LBUTTONUP;
        break;
    case SDL_BUTTON_MIDDLE:
        key = VK_MBUTTON;
        downMessage = WM_MBUTTONDOWN;
        upMessage = WM_MBUTTONUP;
        break;
    case SDL_BUTTON_RIGHT:
        key = VK_RBUTTON;
        downMessage = WM_RBUTTONDOWN;
        upMessage = WM_RBUTTONUP;
        break;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2:
        key = event.button == SDL_BUTTON_X1 ? VK_XBUTTON1 : VK_XBUTTON2;
        xButton = event.button == SDL_BUTTON_X1 ? XBUTTON1 : XBUTTON2;
        downMessage = WM_XBUTTONDOWN;
        upMessage = WM_XBUTTONUP;
        break;
    default:
        return;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    int x = event.x, y = event.y;
    const HWND target = MouseTarget(event.windowID, &x, &y);
    // Must come before MouseKeyFlags is read: the left button's down message then includes
    // MK_LBUTTON and its up message does not.
    NoteAsyncKey(key, down);
    if (target == nullptr)
        return;
    const UINT message = down ? downMessage : upMessage;
    if (down && GetCapture() == nullptr)
        SendToWindow(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, message));
    // The window's answer to WM_SETCURSOR runs program code, which may have destroyed it.
    if (LocalWindow(target) == nullptr)
        return;
    Post(target, message, MAKEWPARAM(MouseKeyFlags(), xButton), PackPoint(x, y), key, down);
}

void OnWheel(const SDL_MouseWheelEvent& event)
{
    // A zero preciseY means that there is no finer value, so whole notches are used.
    double notches =
        event.preciseY != 0.0f ? static_cast<double>(event.preciseY) : static_cast<double>(event.y);
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED)
        notches = -notches;
    // Half a notch becomes 60, while 0.004 of one rounds to 0 and is dropped.
    long delta = std::lround(notches * WHEEL_DELTA);
    if (delta == 0)
        return;
    // The delta must fit a signed 16-bit word: 300 notches make 36000, which would wrap round to
    // -29536.
    delta = delta > 32767 ? 32767 : (delta < -32768 ? -32768 : delta);
    // The wheel follows the keyboard focus, not the window under the pointer.
    const HWND target = KeyTarget(event.windowID);
    if (target == nullptr)
        return;
    // The wheel's position is in screen coordinates.
    POINT screen = LastCursorPosition();
    if (CUserWindow* window = WindowOfSdlId(event.windowID))
    {
        int x = event.mouseX, y = event.mouseY;
        PointInPicture(*window, &x, &y);
        screen = POINT{x, y};
        ClientToScreen(window->m_hWnd, &screen);
    }
    Post(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(static_cast<SHORT>(delta))),
         PackPoint(screen.x, screen.y));
}

void OnWindowEvent(const SDL_WindowEvent& event)
{
    CUserWindow* window = WindowOfSdlId(event.windowID);
    if (window == nullptr)
        return;
    const HWND handle = window->m_hWnd;
    switch (event.event)
    {
    case SDL_WINDOWEVENT_SHOWN:
        // The visible flag and the WS_VISIBLE style bit say the same thing and have to change
        // together.
        window->m_bVisible = true;
        window->m_nStyle |= WS_VISIBLE;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        window->m_bVisible = false;
        window->m_nStyle &= ~WS_VISIBLE;
        break;
    case SDL_WINDOWEVENT_MOVED:
        SendSizeAndMove(handle);
        break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        SendSizeAndMove(handle);
        InvalidateRect(handle, nullptr, FALSE);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        InvalidateRect(handle, nullptr, FALSE);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        MarkMinimized(handle);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        MarkRestored(handle, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        MarkRestored(handle, false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        NoteKeyboardSeen();
        // Lock keys may have been switched while another program had the focus, so they are
        // synchronised before the window is activated.
        SyncLockKeys();
        ActivateWindow(handle);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        DeactivateWindow(handle, nullptr);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // The close box: the program's loop sees WM_CLOSE.
        PostMessageW(handle, WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_TEXTINPUT:
        OnText(event.text);
        break;
    case SDL_MOUSEMOTION:
        OnMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        OnWheel(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(event.window);
        break;
    default:
        break;
    }
}
} // namespace

bool PumpInput()
{
    // These two run before the video test, so they are served even when SDL video is not ready.
    ServeInstanceRequests();
    DeliverCloseSignal();
    if (!IsSdlVideoReady())
        return false;
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        Translate(event);
        // Counts events taken from SDL, including those that led to no message.
        any = true;
    }
    return any;
}
