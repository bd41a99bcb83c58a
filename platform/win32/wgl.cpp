/*
 * Implements the WGL context calls on top of SDL's. A device context leads to its window and from
 * there to the SDL window, while a context handle is a key into a map of SDL contexts. The state
 * also remembers which handle and device context were made current, and wglGetCurrentContext
 * checks that memory against SDL before the queries and swap-interval calls rely on it.
 */
#include "platform/win32/wgl.h"

#include "platform/win32/sdl_video.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/window_target.h"

#include <SDL2/SDL.h>

#include <map>

namespace
{
struct CWglState
{
    std::map<uintptr_t, SDL_GLContext> m_mapContexts;
    // Handles are made-up numbers, not pointers. They only count up, so a deleted context's handle
    // isn't soon given to another.
    uintptr_t m_nNextHandle = 0x80000;
    HGLRC m_hCurrent = nullptr;
    HDC m_hCurrentDC = nullptr;
};

CWglState& State()
{
    static CWglState state;
    return state;
}

// Null for a null, unknown or deleted handle.
SDL_GLContext SdlContextOf(HGLRC context)
{
    auto& map = State().m_mapContexts;
    auto it = map.find(reinterpret_cast<uintptr_t>(context));
    return it != map.end() ? it->second : nullptr;
}

SDL_Window* SdlWindowOf(HDC dc)
{
    const HWND window = WindowFromDC(dc);
    return window != nullptr ? SdlWindowFromHandle(window) : nullptr;
}

void ClearCurrent()
{
    // Detaches the context but leaves SDL's current window in place.
    SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    State().m_hCurrent = nullptr;
    State().m_hCurrentDC = nullptr;
}
} // namespace

HGLRC wglCreateContext(HDC dc)
{
    SDL_Window* window = SdlWindowOf(dc);
    // A pixel format has to be set on the device context first.
    if (window == nullptr || GetPixelFormat(dc) == 0)
        return nullptr;
    // SDL makes a new context current: the caller's current one comes back afterwards.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext created = SDL_GL_CreateContext(window);
    if (previous != nullptr)
        SDL_GL_MakeCurrent(previousWindow, previous);
    else
        SDL_GL_MakeCurrent(window, nullptr);
    // Tested only after the restore above, so a failed creation also leaves the caller's context
    // current.
    if (created == nullptr)
        return nullptr;
    CWglState& state = State();
    const uintptr_t handle = state.m_nNextHandle;
    state.m_nNextHandle += 4;
    state.m_mapContexts[handle] = created;
    return reinterpret_cast<HGLRC>(handle);
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    if (context == nullptr)
    {
        ClearCurrent();
        return TRUE;
    }
    SDL_GLContext sdlContext = SdlContextOf(context);
    SDL_Window* window = SdlWindowOf(dc);
    // A failure returns before the state changes, so the remembered context stays as it was.
    if (sdlContext == nullptr || window == nullptr || SDL_GL_MakeCurrent(window, sdlContext) != 0)
        return FALSE;
    State().m_hCurrent = context;
    State().m_hCurrentDC = dc;
    // Runs last, when the new context is already current in SDL.
    BindWindowTarget(WindowFromDC(dc));
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context)
{
    SDL_GLContext sdlContext = SdlContextOf(context);
    if (sdlContext == nullptr)
        return FALSE;
    // Either record may name the context, so both are checked, and it is released before it is
    // deleted.
    if (State().m_hCurrent == context || SDL_GL_GetCurrentContext() == sdlContext)
        ClearCurrent();
    // Must come before the deletion, while the SDL context used as the key still exists.
    ForgetWindowTargets(sdlContext);
    SDL_GL_DeleteContext(sdlContext);
    State().m_mapContexts.erase(reinterpret_cast<uintptr_t>(context));
    return TRUE;
}

HGLRC wglGetCurrentContext()
{
    CWglState& state = State();
    // A context that SDL dropped (its window went away) is no longer current.
    if (state.m_hCurrent != nullptr && SDL_GL_GetCurrentContext() != SdlContextOf(state.m_hCurrent))
    {
        state.m_hCurrent = nullptr;
        state.m_hCurrentDC = nullptr;
    }
    return state.m_hCurrent;
}

HDC wglGetCurrentDC()
{
    // The call also clears a stale device context before it could be returned.
    return wglGetCurrentContext() != nullptr ? State().m_hCurrentDC : nullptr;
}

BOOL wglSwapIntervalEXT(int interval)
{
    // The interval belongs to the current context, so without one there is nothing to set.
    if (wglGetCurrentContext() == nullptr)
        return FALSE;
    return SetSdlSwapInterval(interval) ? TRUE : FALSE;
}

int wglGetSwapIntervalEXT()
{
    return wglGetCurrentContext() != nullptr ? SDL_GL_GetSwapInterval() : 0;
}
