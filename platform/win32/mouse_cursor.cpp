/*
 * Keeps the capture window, the show counter, the clip rectangle and the last cursor position in
 * file variables, and passes changes on to SDL once its video is ready. Before that, calls change
 * just the variables; ApplyCursorState brings the show state and the clip to SDL afterwards.
 * Positions are in screen coordinates, and OriginOf supplies the client origin for the two
 * conversions. When a full-screen picture is scaled, clip rectangles and cursor moves also go
 * through ScreenPoint to reach SDL window pixels.
 */
#include "platform/win32/mouse_cursor.h"

#include "platform/win32/full_screen.h"
#include "platform/win32/queue_internal.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/user_state.h"

#include <SDL2/SDL.h>

namespace
{
HWND g_hCapture = nullptr;
int g_nShowCount = 0;
// The show state last given to SDL. -1 equals neither 0 nor 1, so the first ApplyCursorState with
// video ready calls SDL_ShowCursor whatever the counter is.
int g_nShownApplied = -1;
bool g_bClipped = false;
RECT g_rcClip = {0, 0, 0, 0};
POINT g_ptCursor = {0, 0};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The clip rectangle, in each window's own coordinates where it overlaps it.
void ApplyClip()
{
    for (HWND window : LocalWindows())
    {
        CUserWindow* record = LocalWindow(window);
        if (record->m_pSdlWindow == nullptr)
            continue;
        if (!g_bClipped)
        {
            SDL_SetWindowMouseRect(record->m_pSdlWindow, nullptr);
            continue;
        }
        const RECT client = ClientRectOnScreen(*record);
        const LONG left = g_rcClip.left > client.left ? g_rcClip.left : client.left;
        const LONG top = g_rcClip.top > client.top ? g_rcClip.top : client.top;
        const LONG right = g_rcClip.right < client.right ? g_rcClip.right : client.right;
        const LONG bottom = g_rcClip.bottom < client.bottom ? g_rcClip.bottom : client.bottom;
        // The clip misses this window's client area. The window is left unconfined, as an empty
        // rectangle confines nothing useful.
        if (right <= left || bottom <= top)
        {
            SDL_SetWindowMouseRect(record->m_pSdlWindow, nullptr);
            continue;
        }
        // From screen to client coordinates: a clip from 100 to 300 over a client area that starts
        // at 50 gives x 50 and width 200.
        SDL_Rect rect = {left - client.left, top - client.top, right - left, bottom - top};
        int width = 0, height = 0;
        CScreenFit fit;
        if (ScaledFullScreenFit(window, false, &width, &height, &fit))
        {
            // The part of the SDL window that shows the clipped part of the picture.
            const POINT from = ScreenPoint(fit, width, height, rect.x, rect.y);
            // The last pixel inside is mapped, not the edge after it, because ScreenPoint answers
            // a pixel's middle; the + 1 below turns the inclusive end back into a size. A 640 wide
            // picture shown 1440 wide at 240 gives 241 to 1678, so width 1438.
            const POINT to = ScreenPoint(fit, width, height, rect.x + rect.w - 1, rect.y + rect.h - 1);
            rect = SDL_Rect{from.x, from.y, to.x - from.x + 1, to.y - from.y + 1};
        }
        SDL_SetWindowMouseRect(record->m_pSdlWindow, &rect);
    }
}

bool OriginOf(HWND window, POINT* origin)
{
    // The desktop window has no local record to measure; its client coordinates are the screen's
    // own.
    const std::shared_ptr<CUserWindow> any = AnyWindow(window);
    if (any != nullptr && any->m_bDesktop)
    {
        *origin = POINT{0, 0};
        return true;
    }
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return false;
    const RECT client = ClientRectOnScreen(*record);
    *origin = POINT{client.left, client.top};
    return true;
}
} // namespace

POINT LastCursorPosition()
{
    return g_ptCursor;
}

void NoteCursorPosition(POINT point)
{
    g_ptCursor = point;
}

HWND SetCapture(HWND window)
{
    // A handle without a local window leaves the present capture as it was.
    if (LocalWindow(window) == nullptr)
        return nullptr;
    const HWND old = g_hCapture;
    g_hCapture = window;
    if (IsSdlVideoReady())
        SDL_CaptureMouse(SDL_TRUE);
    return old;
}

BOOL ReleaseCapture()
{
    if (g_hCapture != nullptr && IsSdlVideoReady())
        SDL_CaptureMouse(SDL_FALSE);
    g_hCapture = nullptr;
    return TRUE;
}

HWND GetCapture()
{
    // A captured window that no longer exists is dropped here, on reading, so that callers do not
    // get its dead handle.
    if (g_hCapture != nullptr && LocalWindow(g_hCapture) == nullptr)
        g_hCapture = nullptr;
    return g_hCapture;
}

void ForgetCaptureOf(HWND window)
{
    // Goes through ReleaseCapture so that SDL lets the mouse go together with the handle.
    if (g_hCapture != nullptr && IsSelfOrDescendant(window, g_hCapture))
        ReleaseCapture();
}

void ApplyCursorState()
{
    if (!IsSdlVideoReady())
        return;
    // The counter nests: from 0, two hides lead to -2, and two shows are needed before the cursor
    // is seen again.
    const int shown = g_nShowCount >= 0 ? 1 : 0;
    if (shown != g_nShownApplied)
    {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        g_nShownApplied = shown;
    }
    // The clip is kept in screen coordinates but SDL holds it per window, so it is worked out
    // again in case windows were moved or made since. Without a clip there is nothing to do, as
    // ClipCursor has already lifted it.
    if (g_bClipped)
        ApplyClip();
}

int ShowCursor(BOOL show)
{
    g_nShowCount += show ? 1 : -1;
    ApplyCursorState();
    return g_nShowCount;
}

BOOL ClipCursor(const RECT* rect)
{
    if (rect == nullptr)
    {
        if (g_bClipped)
        {
            // Cleared before ApplyClip, which reads the flag to decide that the windows'
            // rectangles are to be lifted.
            g_bClipped = false;
            if (IsSdlVideoReady())
                ApplyClip();
        }
        return TRUE;
    }
    if (g_bClipped && SameRect(*rect, g_rcClip))
        return TRUE;
    g_bClipped = true;
    g_rcClip = *rect;
    if (IsSdlVideoReady())
        ApplyClip();
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (point == nullptr)
        return FALSE;
    *point = g_ptCursor;
    // The headless drivers have no real pointer to ask, so the noted position stands.
    if (IsSdlVideoReady() && !IsHeadlessVideo())
    {
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        *point = POINT{x, y};
    }
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Noted before the video check, so that GetCursorPos answers this position even while there is
    // no video.
    g_ptCursor = POINT{x, y};
    if (!IsSdlVideoReady())
        return TRUE;
    // The screen of a full-screen window is its picture.
    int width = 0, height = 0;
    CScreenFit fit;
    const HWND fullScreen = ScaledFullScreenWindow();
    if (fullScreen != nullptr && ScaledFullScreenFit(fullScreen, false, &width, &height, &fit))
    {
        const POINT point = ScreenPoint(fit, width, height, x, y);
        SDL_WarpMouseInWindow(LocalWindow(fullScreen)->m_pSdlWindow, point.x, point.y);
    }
    else
        SDL_WarpMouseGlobal(x, y);
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    POINT origin;
    if (point == nullptr || !OriginOf(window, &origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    POINT origin;
    if (point == nullptr || !OriginOf(window, &origin))
        return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}
