/*
 * Turns window messages into base-world input, pointer callbacks and display-mode changes.
 * OnMessage dispatches on the message; mouse positions first pass through ConvertMousePosition,
 * which rewrites the message itself, so the base handler and the game's callback see the same
 * virtual coordinates. Activation is handled apart in OnActivate, because a fullscreen window has
 * to take and give up the display mode. Adjusting and recreating the window go through a table of
 * operations registered from outside, and both steps are skipped while none is set.
 */
#include "core/managed_world.h"
#include "core/managed_world_window.h"

#include "core/module_registry.h"
#include "core/world_3d_module.h"
#include "platform/win32/windows.h"

#include <cmath>
#include <cstdint>

namespace
{
const MainWindowOperations* g_pWindowOperations = nullptr;

// Alt+Enter switches once per press, for the whole process.
bool g_bAltEnterHandled = false;

constexpr float ZOOM_STEP = 0.05f;

// A converted coordinate, kept within 32 bits.
int32_t ToPixel(double value)
{
    // The range is tested before the cast because converting an out-of-range double to int32_t is
    // undefined. A coordinate of 1000 divided by a scale of 0.0000001 is about 10,000,000,000 and
    // becomes INT32_MAX.
    if (value <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

bool IsUsableScale(float scale)
{
    // NaN fails the comparison with 0, and isfinite refuses infinity.
    return scale > 0.0f && std::isfinite(scale);
}
} // namespace

void SetMainWindowOperations(const MainWindowOperations* operations)
{
    // Only the pointer is kept, so the table must outlive its use here.
    g_pWindowOperations = operations;
}

const MainWindowOperations* GetMainWindowOperations()
{
    return g_pWindowOperations;
}

bool CManagedWorld::ConvertMousePosition(MessageRecord* message, int32_t* x, int32_t* y)
{
    const CWorldPrivate* p = m_pPrivate;
    // A minimised window has factors of 0: there is nothing to convert.
    if (!IsUsableScale(p->m_fScaleX) || !IsUsableScale(p->m_fScaleY))
        return false;
    // Window pixels are divided by the scale and rounded down: x 301 at scale 2.0 is 150.5 and
    // becomes 150.
    const int32_t px = ToPixel(std::floor(LOWORD(message->m_lParam) / p->m_fScaleX));
    const int32_t py = ToPixel(std::floor(HIWORD(message->m_lParam) / p->m_fScaleY));
    const int32_t w = p->m_nVirtualWidth;
    const int32_t h = p->m_nVirtualHeight;
    const C3DModuleCamera* camera = m_p3DEngine != nullptr ? m_p3DEngine->GetCamera() : nullptr;
    // Without an engine or camera the orientation counts as 1, which changes nothing. With w 640,
    // h 480 and a point (100, 50), orientation 2 gives (540, 430), orientation 3 gives (50, 540)
    // and orientation 4 gives (430, 100).
    switch (camera != nullptr ? camera->GetOrientation() : 1)
    {
    case 2:
        *x = w - px;
        *y = h - py;
        break;
    case 3:
        *x = py;
        *y = w - px;
        break;
    case 4:
        *x = h - py;
        *y = px;
        break;
    default:
        *x = px;
        *y = py;
        break;
    }
    // The message now holds virtual coordinates, so it must be converted only once; a second pass
    // would scale and turn it again.
    message->m_lParam = MAKELPARAM(*x, *y);
    return true;
}

ResultCode CManagedWorld::OnActivate(const MessageRecord* message)
{
    CWorldPrivate* p = m_pPrivate;
    // A windowed world leaves the display mode alone, and so does one whose window is being
    // recreated.
    if (!p->m_bFullscreen || p->m_bRecreating)
        return RESULT_OK;
    const HWND window = message->m_hWnd;
    const WORD state = LOWORD(message->m_wParam);
    if (state == WA_ACTIVE || state == WA_CLICKACTIVE)
    {
        DEVMODEW mode = {};
        mode.dmSize = sizeof mode;
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
        mode.dmPelsWidth = p->m_nVirtualWidth;
        mode.dmPelsHeight = p->m_nVirtualHeight;
        mode.dmBitsPerPel = p->m_nColorDepth;
        // The mode changes before the window is restored and moved, so that it is placed on a
        // screen of the new size.
        ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN);
        ShowWindow(window, SW_RESTORE);
        // Without a registered adjustment the window takes exactly the virtual size at the origin.
        RECT rect = {0, 0, p->m_nVirtualWidth, p->m_nVirtualHeight};
        if (g_pWindowOperations != nullptr && g_pWindowOperations->pfnAdjustClientRect != nullptr)
            g_pWindowOperations->pfnAdjustClientRect(&rect, p->m_nVirtualWidth, p->m_nVirtualHeight,
                                                     p->m_bFullscreen, p->m_bResizable);
        MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        // Posted rather than sent, so it is handled from the queue after the move, when it
        // confines the cursor to the window's new rectangle.
        PostMessageW(window, WM_SETCURSOR, 0, 0);
    }
    else if (state == WA_INACTIVE)
    {
        // The renderer gives up its display mode before the desktop mode returns. If that fails,
        // the function leaves early: the mode is not restored and the window is not minimised.
        const ModuleDescriptor* renderer = p->m_aSelectedModules[MODULE_3D].m_pDescriptor;
        // Without an engine (a failed start) there is no display mode to give up.
        if (renderer != nullptr && IsDirect3DFamily(renderer->m_nMask) && m_p3DEngine != nullptr &&
            Failed(m_p3DEngine->ReleaseDisplayMode(1)))
            return RESULT_FAIL;
        // A null mode with flags 0 returns to the desktop mode stored in the registry.
        ChangeDisplaySettingsW(nullptr, 0);
        ShowWindow(window, SW_MINIMIZE);
        PostMessageW(window, WM_SETCURSOR, 0, 0);
    }
    return RESULT_OK;
}

ResultCode CManagedWorld::OnMessage(MessageRecord* message)
{
    if (message == nullptr)
        return RESULT_OK;
    CWorldPrivate* p = m_pPrivate;
    const HWND window = message->m_hWnd;
    // CWorld::OnMessage always answers "not consumed"; that answer is never handed on.
    int32_t x = 0;
    int32_t y = 0;
    switch (message->m_nMessage)
    {
    case WM_DESTROY:
        // Recreating the window destroys the old one, which must not end the program.
        if (!p->m_bRecreating)
            PostQuitMessage(0);
        break;
    case WM_SIZE:
        SetResolution(LOWORD(message->m_lParam), HIWORD(message->m_lParam), 1);
        break;
    case WM_ACTIVATE:
        return OnActivate(message);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The brightness manager re-applies the brightness on focus and gives the desktop its gamma ramp
        // back on losing it.
        for (const ManagerMaker& maker : m_aManagerMakers)
            if (maker.m_pfnFocus != nullptr)
                maker.m_pfnFocus(this, message->m_nMessage == WM_SETFOCUS ? 1 : 0);
        break;
    case WM_CANCELMODE:
        if (p->m_bFullscreen)
            ShowWindow(window, SW_MINIMIZE);
        break;
    case WM_SETCURSOR:
        if (p->m_bFullscreen)
        {
            // In fullscreen the cursor is confined to the window's rectangle; in a window any
            // earlier confinement is lifted.
            RECT rect = {};
            GetWindowRect(window, &rect);
            ClipCursor(&rect);
        }
        else
            ClipCursor(nullptr);
        ShowCursor(TRUE);
        break;
    case WM_SYSKEYDOWN:
        if (message->m_wParam == VK_RETURN && (message->m_lParam & 1) != 0)
        {
            // A held key repeats this message, and without the flag each repeat could switch the
            // mode again. The flag is set even if no switch could be tried, and any system key
            // release clears it. A failed recreation ends the program.
            if (!g_bAltEnterHandled && g_pWindowOperations != nullptr &&
                g_pWindowOperations->pfnRecreateMainWindow != nullptr &&
                Failed(g_pWindowOperations->pfnRecreateMainWindow(this, m_szClassName, m_szAppName,
                                                                  p->m_bFullscreen ? 0 : 1)))
                PostQuitMessage(0);
            g_bAltEnterHandled = true;
        }
        else
            CWorld::OnMessage(message);
        break;
    case WM_SYSKEYUP:
        g_bAltEnterHandled = false;
        break;
    case WM_KEYDOWN:
    case WM_RBUTTONDOWN:
        // The mouse block also holds back key presses, not only buttons.
        if (!m_bMouseBlocked)
            CWorld::OnMessage(message);
        break;
    case WM_MOUSEMOVE:
        // Moves on or outside the border are dropped: at a virtual width of 640, x from 1 to 639
        // passes. The base world handles the message before the callback runs.
        if (!m_bMouseBlocked && ConvertMousePosition(message, &x, &y) && x > 0 && x < p->m_nVirtualWidth &&
            y > 0 && y < p->m_nVirtualHeight)
        {
            CWorld::OnMessage(message);
            OnPointerMove(static_cast<float>(x), static_cast<float>(y), 0);
        }
        break;
    case WM_LBUTTONDOWN:
        if (!m_bMouseBlocked && ConvertMousePosition(message, &x, &y))
        {
            CWorld::OnMessage(message);
            OnPointerDown(static_cast<float>(x), static_cast<float>(y), 0);
        }
        break;
    case WM_LBUTTONUP:
        // Unlike moves, presses and releases are passed on wherever they fall, so a release
        // outside the virtual area still reaches the game.
        if (!m_bMouseBlocked && ConvertMousePosition(message, &x, &y))
        {
            CWorld::OnMessage(message);
            OnPointerUp(static_cast<float>(x), static_cast<float>(y), 0);
        }
        break;
    case WM_MOUSEWHEEL:
        if (!m_bMouseBlocked)
        {
            CWorld::OnMessage(message);
            // Only the direction counts: deltas of 120 and 240 both zoom by 0.05.
            OnZoom(GET_WHEEL_DELTA_WPARAM(message->m_wParam) > 0 ? ZOOM_STEP : -ZOOM_STEP);
        }
        break;
    default:
        CWorld::OnMessage(message);
        break;
    }
    return RESULT_OK;
}
