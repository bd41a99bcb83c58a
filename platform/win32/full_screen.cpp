#include "platform/win32/full_screen.h"

#include "platform/win32/display.h"
#include "platform/win32/user_state.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <dlfcn.h>

namespace
{
// The few Xlib calls that SDL does not offer, from the library SDL itself uses.
struct CXlib
{
    int (*m_pfnMoveResizeWindow)(Display*, Window, int, int, unsigned int, unsigned int) = nullptr;
    Status (*m_pfnIconifyWindow)(Display*, Window, int) = nullptr;
    int (*m_pfnDefaultScreen)(Display*) = nullptr;
    int (*m_pfnFlush)(Display*) = nullptr;
};

const CXlib* Xlib()
{
    static const CXlib xlib = []
    {
        CXlib loaded;
        void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return loaded;
        loaded.m_pfnMoveResizeWindow =
            reinterpret_cast<decltype(loaded.m_pfnMoveResizeWindow)>(dlsym(library, "XMoveResizeWindow"));
        loaded.m_pfnIconifyWindow =
            reinterpret_cast<decltype(loaded.m_pfnIconifyWindow)>(dlsym(library, "XIconifyWindow"));
        loaded.m_pfnDefaultScreen =
            reinterpret_cast<decltype(loaded.m_pfnDefaultScreen)>(dlsym(library, "XDefaultScreen"));
        loaded.m_pfnFlush = reinterpret_cast<decltype(loaded.m_pfnFlush)>(dlsym(library, "XFlush"));
        return loaded;
    }();
    return xlib.m_pfnMoveResizeWindow != nullptr && xlib.m_pfnIconifyWindow != nullptr &&
                   xlib.m_pfnDefaultScreen != nullptr && xlib.m_pfnFlush != nullptr
               ? &xlib
               : nullptr;
}

// The X display and window behind an SDL window; false off X.
bool X11Of(SDL_Window* window, Display** display, Window* x11)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *x11 = info.info.x11.window;
    return true;
}

// Without a window manager nobody acts on SDL's full-screen request on X: the window is moved and sized
// over the display itself. A window manager decides on the request as on its own.
void CoverDisplayOnX(SDL_Window* window)
{
    const CXlib* xlib = Xlib();
    Display* display = nullptr;
    Window x11 = 0;
    SDL_Rect bounds = {};
    if (xlib == nullptr || !X11Of(window, &display, &x11) ||
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0)
        return;
    xlib->m_pfnMoveResizeWindow(display, x11, bounds.x, bounds.y, static_cast<unsigned int>(bounds.w),
                                static_cast<unsigned int>(bounds.h));
    xlib->m_pfnFlush(display);
}
} // namespace

bool EnterScaledFullScreen(HWND window, int width, int height)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr || record->m_pSdlWindow == nullptr || record->m_hParent != nullptr || width <= 0 ||
        height <= 0)
        return false;
    const bool windowed = (SDL_GetWindowFlags(record->m_pSdlWindow) & SDL_WINDOW_FULLSCREEN) == 0;
    if (windowed)
        SDL_GetWindowSize(record->m_pSdlWindow, &record->m_nWindowedWidth, &record->m_nWindowedHeight);
    if ((SDL_GetWindowFlags(record->m_pSdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) !=
            SDL_WINDOW_FULLSCREEN_DESKTOP &&
        SDL_SetWindowFullscreen(record->m_pSdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return false;
    CoverDisplayOnX(record->m_pSdlWindow);
    record->m_nPictureWidth = width;
    record->m_nPictureHeight = height;
    SendSizeAndMove(window);
    return true;
}

void LeaveScaledFullScreen(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr || record->m_pSdlWindow == nullptr)
        return;
    if ((SDL_GetWindowFlags(record->m_pSdlWindow) & SDL_WINDOW_FULLSCREEN) == 0 &&
        record->m_nPictureWidth == 0)
        return;
    SDL_SetWindowFullscreen(record->m_pSdlWindow, 0);
    // Without a window manager the window keeps the display's size: it is given its own back.
    if (record->m_nWindowedWidth > 0 && record->m_nWindowedHeight > 0)
        SDL_SetWindowSize(record->m_pSdlWindow, record->m_nWindowedWidth, record->m_nWindowedHeight);
    record->m_nPictureWidth = 0;
    record->m_nPictureHeight = 0;
    if (ScaledFullScreenWindow() == nullptr)
        ForgetModeChange();
    SendSizeAndMove(window);
}

bool ScaledFullScreenFit(HWND window, bool drawable, int* width, int* height, CScreenFit* fit)
{
    const CUserWindow* record = LocalWindow(window);
    if (record == nullptr || record->m_pSdlWindow == nullptr || record->m_nPictureWidth <= 0)
        return false;
    int screenWidth = 0, screenHeight = 0;
    if (drawable)
        SDL_GL_GetDrawableSize(record->m_pSdlWindow, &screenWidth, &screenHeight);
    else
        SDL_GetWindowSize(record->m_pSdlWindow, &screenWidth, &screenHeight);
    *width = record->m_nPictureWidth;
    *height = record->m_nPictureHeight;
    *fit = FitPicture(record->m_nPictureWidth, record->m_nPictureHeight, screenWidth, screenHeight);
    return true;
}

bool IconifyScaledFullScreen(HWND window)
{
    const CUserWindow* record = LocalWindow(window);
    const CXlib* xlib = Xlib();
    Display* display = nullptr;
    Window x11 = 0;
    if (record == nullptr || record->m_pSdlWindow == nullptr || record->m_nPictureWidth <= 0 ||
        xlib == nullptr || !X11Of(record->m_pSdlWindow, &display, &x11))
        return false;
    // SDL_MinimizeWindow would take the window out of full screen first: a window manager that does not
    // iconify then leaves a window of its own size in the corner. Asked as it is, an iconified window keeps
    // its full-screen state and SDL asks for full screen again when it is mapped back.
    xlib->m_pfnIconifyWindow(display, x11, xlib->m_pfnDefaultScreen(display));
    xlib->m_pfnFlush(display);
    return true;
}

HWND ScaledFullScreenWindow()
{
    for (HWND window : LocalWindows())
    {
        const CUserWindow* record = LocalWindow(window);
        if (record->m_pSdlWindow != nullptr && record->m_nPictureWidth > 0)
            return window;
    }
    return nullptr;
}
