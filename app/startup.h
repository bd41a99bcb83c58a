#pragma once
// The program's start-up, frame loop and shut-down, callable in-process.
#include "app/frame_loop.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class CWorld;

typedef ResultCode (*ModuleRegistration)(CWorld* world);

// What the caller supplies: the platform modules to register, in order, and test seams.
struct AppHooks
{
    const ModuleRegistration* m_pRegistrations;
    uint32_t m_nRegistrationCount;
    // Settings texts in place of the built-in ones (null keeps the built-in text).
    const void* m_pEngineSettings;
    uint32_t m_nEngineSettingsSize;
    const void* m_pGameSettings;
    uint32_t m_nGameSettingsSize;
    // Called after every frame (may be null).
    FrameObserver m_pfnFrameObserver;
};

// The whole run; the process exit code: 0, or -1 after a failure (shown in a message box).
int RunApplication(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand,
                   const AppHooks& hooks);

// The world's event callback: for code 21 the window given as value takes the world's title; 0 always.
ResultCode OnWindowTitleEvent(uint32_t code, intptr_t value);
