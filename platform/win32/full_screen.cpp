#include "platform/win32/full_screen.h"

#include "platform/win32/display.h"
#include "platform/win32/user_state.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <dlfcn.h>

namespace
{
typedef int (*MoveResizeWindowFn)(Display*, Window, int, int, unsigned int, unsigned int);
typedef int (*FlushFn)(Display*);

// Without a window manager nobody acts on SDL's full-screen request on X: the window is moved and sized
// over the display itself. A window manager decides on the request as on its own.
void CoverDisplayOnX(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    static void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return;
    const auto moveResize = reinterpret_cast<MoveResizeWindowFn>(dlsym(library, "XMoveResizeWindow"));
    const auto flush = reinterpret_cast<FlushFn>(dlsym(library, "XFlush"));
    SDL_Rect bounds = {};
    if (moveResize == nullptr || flush == nullptr ||
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0)
        return;
    moveResize(info.info.x11.display, info.info.x11.window, bounds.x, bounds.y,
               static_cast<unsigned int>(bounds.w), static_cast<unsigned int>(bounds.h));
    flush(info.info.x11.display);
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
