#pragma once
// Gamma ramps of device contexts on SDL's window gamma. A ramp is 3 x 256 WORDs: the red, then the
// green, then the blue entries. The screen's context (GetDC of no window) stands for every top-level
// window of the program: its ramp is read from the first one and set on all of them.
//
// The layer never leaves a ramp changed: before it first changes a window's ramp it keeps the ramp the
// window had, and sets that one again when the window loses the focus, when it is hidden or destroyed,
// and when the process ends. A window whose ramp cannot be read is never changed.
#include "platform/win32/gdi.h"

#include <cstdint>

struct SDL_Window;

constexpr uint32_t GAMMA_RAMP_WORDS = 3 * 256;

// TRUE when the ramp was read into the 768 WORDs.
BOOL GetDeviceGammaRamp(HDC dc, LPVOID ramp);
// TRUE when every window of the context took the ramp.
BOOL SetDeviceGammaRamp(HDC dc, LPVOID ramp);

// What reads and sets one window's ramp: SDL's window gamma unless another device is put in place (a
// display without gamma support cannot show what the layer does).
struct GammaDevice
{
    bool (*m_pfnGet)(SDL_Window* window, uint16_t* ramp);
    bool (*m_pfnSet)(SDL_Window* window, const uint16_t* ramp);
};

// Null goes back to SDL's window gamma. Windows changed through the old device are set back first.
void SetGammaDevice(const GammaDevice* device);
// Every window whose ramp the layer changed gets its own ramp back (what happens at the process end).
void RestoreWindowGammaRamps();
