#include "platform/win32/display.h"

#include "platform/win32/full_screen.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/user_state.h"
#include "platform/win32/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace
{
struct CMode
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBits = 32;
    int m_nRefresh = 60;
    Uint32 m_nFormat = 0;
};

// Without a display that reports modes (headless drivers), the layer keeps a
// virtual screen of this size, which takes any mode asked of it.
const CMode kVirtualDesktop = {1024, 768, 32, 60, 0};

int g_nOverrideWidth = 0;
int g_nOverrideHeight = 0;
bool g_bModeChanged = false;
CMode g_changedMode;

CMode ModeOf(const SDL_DisplayMode& sdl)
{
    CMode mode;
    mode.m_nWidth = sdl.w;
    mode.m_nHeight = sdl.h;
    // 24 bits of colour in 32-bit pixels count as 32 bits per pel.
    const int bytes = SDL_BYTESPERPIXEL(sdl.format);
    mode.m_nBits = bytes >= 3 ? 32 : (bytes == 2 ? 16 : static_cast<int>(SDL_BITSPERPIXEL(sdl.format)));
    mode.m_nRefresh = sdl.refresh_rate;
    mode.m_nFormat = sdl.format;
    return mode;
}

std::vector<CMode> RealModes()
{
    std::vector<CMode> list;
    if (!EnsureSdlVideo())
        return list;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode sdl = {};
        if (SDL_GetDisplayMode(0, i, &sdl) == 0 && sdl.w > 0 && sdl.h > 0)
            list.push_back(ModeOf(sdl));
    }
    return list;
}

bool IsVirtualDisplay()
{
    static int known = -1;
    if (known < 0)
        known = RealModes().empty() ? 1 : 0;
    return known == 1;
}

CMode DesktopMode()
{
    CMode mode = kVirtualDesktop;
    SDL_DisplayMode sdl = {};
    if (IsVirtualDisplay())
    {
        // SDL's own idea of a virtual display's mode follows the last change:
        // the desktop is the one seen first.
        static CMode first = []
        {
            CMode seen = kVirtualDesktop;
            SDL_DisplayMode reported = {};
            if (SDL_GetDesktopDisplayMode(0, &reported) == 0 && reported.w > 0 && reported.h > 0)
                seen = ModeOf(reported);
            return seen;
        }();
        mode = first;
    }
    else if (SDL_GetDesktopDisplayMode(0, &sdl) == 0)
        mode = ModeOf(sdl);
    if (g_nOverrideWidth > 0 && g_nOverrideHeight > 0)
    {
        mode.m_nWidth = g_nOverrideWidth;
        mode.m_nHeight = g_nOverrideHeight;
    }
    return mode;
}

CMode CurrentMode()
{
    return g_bModeChanged ? g_changedMode : DesktopMode();
}

bool BitsMatch(int wanted, int offered)
{
    const int a = wanted == 24 ? 32 : wanted;
    return a == offered;
}

enum ModeMatch
{
    MODE_NONE,
    MODE_LISTED,
    // A size the display does not offer: full screen at the desktop's mode,
    // the picture scaled to it.
    MODE_DESKTOP_FILL,
};

ModeMatch FindMode(const DEVMODEW& request, CMode* found)
{
    CMode wanted = CurrentMode();
    if ((request.dmFields & DM_PELSWIDTH) != 0)
        wanted.m_nWidth = static_cast<int>(request.dmPelsWidth);
    if ((request.dmFields & DM_PELSHEIGHT) != 0)
        wanted.m_nHeight = static_cast<int>(request.dmPelsHeight);
    const bool anyBits = (request.dmFields & DM_BITSPERPEL) == 0;
    if (!anyBits)
        wanted.m_nBits = static_cast<int>(request.dmBitsPerPel);
    const bool anyRefresh = (request.dmFields & DM_DISPLAYFREQUENCY) == 0 || request.dmDisplayFrequency <= 1;
    if (!anyRefresh)
        wanted.m_nRefresh = static_cast<int>(request.dmDisplayFrequency);
    if (wanted.m_nWidth <= 0 || wanted.m_nHeight <= 0 ||
        (!anyBits && wanted.m_nBits != 16 && wanted.m_nBits != 24 && wanted.m_nBits != 32))
        return MODE_NONE;
    if (IsVirtualDisplay())
    {
        wanted.m_nBits = wanted.m_nBits == 24 ? 32 : wanted.m_nBits;
        *found = wanted;
        return MODE_LISTED;
    }
    bool listed = false;
    for (const CMode& mode : RealModes())
    {
        if (mode.m_nWidth != wanted.m_nWidth || mode.m_nHeight != wanted.m_nHeight)
            continue;
        if (!anyBits && !BitsMatch(wanted.m_nBits, mode.m_nBits))
            continue;
        if (!anyRefresh && mode.m_nRefresh != wanted.m_nRefresh)
            continue;
        if (!listed || mode.m_nRefresh > found->m_nRefresh)
            *found = mode;
        listed = true;
    }
    if (listed)
        return MODE_LISTED;
    // The desktop's mode, seen by the program in the size it asked for.
    *found = DesktopMode();
    found->m_nWidth = wanted.m_nWidth;
    found->m_nHeight = wanted.m_nHeight;
    return MODE_DESKTOP_FILL;
}

// The window that a full-screen mode belongs to: the active pop-up window,
// else the pop-up window made last.
CUserWindow* FullScreenWindow()
{
    CUserWindow* active = LocalWindow(GetActiveWindow());
    if (active != nullptr && active->m_pSdlWindow != nullptr && (active->m_nStyle & WS_POPUP) != 0)
        return active;
    CUserWindow* last = nullptr;
    for (HWND window : LocalWindows())
    {
        CUserWindow* record = LocalWindow(window);
        if (record->m_pSdlWindow != nullptr && record->m_hParent == nullptr &&
            (record->m_nStyle & WS_POPUP) != 0 && !record->m_bDestroying)
            last = record;
    }
    return last;
}

void FillDevMode(const CMode& mode, DEVMODEW* out)
{
    *out = DEVMODEW{};
    out->dmSize = sizeof(DEVMODEW);
    out->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY | DM_DISPLAYFLAGS;
    out->dmBitsPerPel = static_cast<DWORD>(mode.m_nBits);
    out->dmPelsWidth = static_cast<DWORD>(mode.m_nWidth);
    out->dmPelsHeight = static_cast<DWORD>(mode.m_nHeight);
    out->dmDisplayFrequency = static_cast<DWORD>(mode.m_nRefresh);
}

LONG RestoreDesktop()
{
    // The desktop never left its mode: a program that gives it back because it lost the focus keeps
    // covering it with its paused picture (or is minimised), and is in full screen when it comes back.
    if (InDeactivation())
        return DISP_CHANGE_SUCCESSFUL;
    for (HWND window : LocalWindows())
    {
        CUserWindow* record = LocalWindow(window);
        if (record->m_pSdlWindow != nullptr)
            LeaveScaledFullScreen(window);
    }
    g_bModeChanged = false;
    return DISP_CHANGE_SUCCESSFUL;
}
} // namespace

void ForgetModeChange()
{
    g_bModeChanged = false;
}

void SetScreenSizeOverride(int width, int height)
{
    g_nOverrideWidth = width;
    g_nOverrideHeight = height;
}

int GetSystemMetrics(int index)
{
    switch (index)
    {
    case SM_CXSCREEN:
        return CurrentMode().m_nWidth;
    case SM_CYSCREEN:
        return CurrentMode().m_nHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return FrameInsets(WS_BORDER, 0).left;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
        return FrameInsets(WS_DLGFRAME, 0).left;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
        return FrameInsets(WS_THICKFRAME, 0).left;
    case SM_CYCAPTION:
    {
        const RECT insets = FrameInsets(WS_CAPTION, 0);
        return insets.top - insets.left;
    }
    case SM_CMONITORS:
        return EnsureSdlVideo() ? std::max(SDL_GetNumVideoDisplays(), 0) : 0;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    default:
        return 0;
    }
}

BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNum, DEVMODEW* mode)
{
    if (mode == nullptr || deviceName != nullptr)
        return FALSE;
    if (modeNum == ENUM_CURRENT_SETTINGS)
    {
        FillDevMode(CurrentMode(), mode);
        return TRUE;
    }
    if (modeNum == ENUM_REGISTRY_SETTINGS)
    {
        FillDevMode(DesktopMode(), mode);
        return TRUE;
    }
    std::vector<CMode> list = IsVirtualDisplay() ? std::vector<CMode>{DesktopMode()} : RealModes();
    if (modeNum >= list.size())
        return FALSE;
    FillDevMode(list[modeNum], mode);
    return TRUE;
}

LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags)
{
    if (mode == nullptr)
        return (flags & CDS_TEST) != 0 ? DISP_CHANGE_SUCCESSFUL : RestoreDesktop();
    CMode found;
    const ModeMatch match = FindMode(*mode, &found);
    if (match == MODE_NONE)
        return DISP_CHANGE_BADMODE;
    if ((flags & CDS_TEST) != 0)
        return DISP_CHANGE_SUCCESSFUL;
    // The desktop keeps its mode: the window covers it and shows the mode's picture scaled to fit.
    if (CUserWindow* window = FullScreenWindow())
        if (!EnterScaledFullScreen(window->m_hWnd, found.m_nWidth, found.m_nHeight))
            return DISP_CHANGE_FAILED;
    g_bModeChanged = true;
    g_changedMode = found;
    return DISP_CHANGE_SUCCESSFUL;
}
