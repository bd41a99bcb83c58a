#include "platform/win32/gamma.h"

#include "platform/win32/user_state.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
typedef std::array<uint16_t, GAMMA_RAMP_WORDS> Ramp;

bool SdlGet(SDL_Window* window, uint16_t* ramp)
{
    return SDL_GetWindowGammaRamp(window, ramp, ramp + 256, ramp + 512) == 0;
}

bool SdlSet(SDL_Window* window, const uint16_t* ramp)
{
    return SDL_SetWindowGammaRamp(window, ramp, ramp + 256, ramp + 512) == 0;
}

const GammaDevice SDL_GAMMA = {SdlGet, SdlSet};

// A window whose ramp the layer changed, by SDL window id (ids are never used again), with its own ramp.
struct ChangedWindow
{
    uint32_t m_nId;
    Ramp m_Original;
};

struct GammaState
{
    GammaDevice m_Device = SDL_GAMMA;
    std::vector<ChangedWindow> m_listChanged;
    bool m_bAtExit = false;
};

GammaState& State()
{
    static GammaState state;
    return state;
}

// Sets the window's own ramp again and forgets it; a window already gone is only forgotten.
void RestoreAt(size_t index)
{
    GammaState& state = State();
    const ChangedWindow changed = state.m_listChanged[index];
    state.m_listChanged.erase(state.m_listChanged.begin() + static_cast<std::ptrdiff_t>(index));
    if (SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(changed.m_nId) : nullptr)
        state.m_Device.m_pfnSet(window, changed.m_Original.data());
}

void RestoreWindow(uint32_t id)
{
    const std::vector<ChangedWindow>& list = State().m_listChanged;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].m_nId == id)
        {
            RestoreAt(i);
            return;
        }
}

// SDL hides a window before destroying it, and tells both synchronously to its event watchers.
int OnSdlEvent(void*, SDL_Event* event)
{
    if (event->type == SDL_WINDOWEVENT &&
        (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST || event->window.event == SDL_WINDOWEVENT_HIDDEN))
        RestoreWindow(event->window.windowID);
    return 1;
}

void Hook()
{
    // Once per window, so that the watch outlives a restart of SDL's events.
    SDL_DelEventWatch(OnSdlEvent, nullptr);
    SDL_AddEventWatch(OnSdlEvent, nullptr);
    GammaState& state = State();
    if (!state.m_bAtExit)
        std::atexit(RestoreWindowGammaRamps);
    state.m_bAtExit = true;
}

// The SDL windows of a context: its window's, or every top-level one for the screen's.
std::vector<SDL_Window*> WindowsOf(HDC dc)
{
    std::vector<SDL_Window*> windows;
    if (dc == nullptr)
        return windows;
    if (const HWND window = WindowFromDC(dc))
    {
        if (const CUserWindow* record = LocalWindow(window))
            if (record->m_pSdlWindow != nullptr)
                windows.push_back(record->m_pSdlWindow);
        return windows;
    }
    for (const HWND window : LocalWindows())
        if (const CUserWindow* record = LocalWindow(window))
            if (record->m_hParent == nullptr && record->m_pSdlWindow != nullptr)
                windows.push_back(record->m_pSdlWindow);
    return windows;
}

bool SetWindowRamp(SDL_Window* window, const uint16_t* ramp)
{
    GammaState& state = State();
    const uint32_t id = SDL_GetWindowID(window);
    const auto known = std::find_if(state.m_listChanged.begin(), state.m_listChanged.end(),
                                    [id](const ChangedWindow& changed) { return changed.m_nId == id; });
    if (known == state.m_listChanged.end())
    {
        ChangedWindow changed{id, {}};
        // A ramp that cannot be put back is never changed.
        if (!state.m_Device.m_pfnGet(window, changed.m_Original.data()))
            return false;
        // The ramp the window shows already: nothing to change.
        if (std::memcmp(changed.m_Original.data(), ramp, sizeof(Ramp)) == 0)
            return true;
        // A refused ramp leaves the window as it was.
        if (!state.m_Device.m_pfnSet(window, ramp))
            return false;
        Hook();
        state.m_listChanged.push_back(changed);
        return true;
    }
    return state.m_Device.m_pfnSet(window, ramp);
}
} // namespace

BOOL GetDeviceGammaRamp(HDC dc, LPVOID ramp)
{
    if (ramp == nullptr)
        return FALSE;
    const std::vector<SDL_Window*> windows = WindowsOf(dc);
    return !windows.empty() && State().m_Device.m_pfnGet(windows.front(), static_cast<uint16_t*>(ramp));
}

BOOL SetDeviceGammaRamp(HDC dc, LPVOID ramp)
{
    if (ramp == nullptr)
        return FALSE;
    const std::vector<SDL_Window*> windows = WindowsOf(dc);
    bool all = !windows.empty();
    for (SDL_Window* window : windows)
        all = SetWindowRamp(window, static_cast<const uint16_t*>(ramp)) && all;
    return all;
}

void SetGammaDevice(const GammaDevice* device)
{
    RestoreWindowGammaRamps();
    State().m_Device = device != nullptr ? *device : SDL_GAMMA;
}

void RestoreWindowGammaRamps()
{
    while (!State().m_listChanged.empty())
        RestoreAt(State().m_listChanged.size() - 1);
}
