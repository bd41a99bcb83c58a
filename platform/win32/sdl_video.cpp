#include "platform/win32/sdl_video.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <strings.h>

namespace
{
bool g_bStarted = false;
bool g_bSwapWaitRefused = false;

bool IsHeadlessName(const char* name)
{
    return name != nullptr && (strcasecmp(name, "offscreen") == 0 || strcasecmp(name, "dummy") == 0);
}
bool HasEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != 0;
}

// SDL unloads the GL library with the last GL window; a window made again
// (full screen and back) would load it again. Held once, it stays loaded.
void KeepGlLibrary()
{
    SDL_GL_LoadLibrary(nullptr);
}
} // namespace

bool EnsureSdlVideo()
{
    if (g_bStarted)
        return true;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        // Started by another layer, with its own settings.
        KeepGlLibrary();
        g_bStarted = true;
        return true;
    }
    // Without a display named, SDL would try them all (and the Wayland library says so on the error
    // stream): nothing to show on.
    const bool driverAsked = HasEnvironment("SDL_VIDEODRIVER");
    if (!driverAsked && !HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY"))
        return false;
    // The program decides itself when to minimise, and ends on its own messages.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // Without a display SDL falls back to a driver that shows nothing: only a caller who asks for one
    // by name gets it.
    if (IsHeadlessName(SDL_GetCurrentVideoDriver()) && !driverAsked)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // The renderers draw into the windows made here: the visual is chosen
    // when the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    KeepGlLibrary();
    g_bStarted = true;
    return true;
}

bool IsSdlVideoReady()
{
    return g_bStarted;
}

bool IsHeadlessVideo()
{
    if (g_bStarted)
        return IsHeadlessName(SDL_GetCurrentVideoDriver());
    return IsHeadlessName(std::getenv("SDL_VIDEODRIVER"));
}

void SwapSdlGlWindow(SDL_Window* window)
{
    SDL_GL_SwapWindow(window);
    if (!IsHeadlessVideo())
        return;
    typedef void (*GlFlush)();
    static const GlFlush flush = reinterpret_cast<GlFlush>(SDL_GL_GetProcAddress("glFlush"));
    if (flush != nullptr)
        flush();
}

bool SetSdlSwapInterval(int interval)
{
    const bool set = SDL_GL_SetSwapInterval(interval) == 0;
    g_bSwapWaitRefused = interval != 0 && !set;
    return set;
}

bool SwapWaitRefused()
{
    return g_bSwapWaitRefused;
}
