#include "app/frame_loop.h"

#include "app/frame_pacer.h"
#include "core/managed_world.h"
#include "core/timer_factor.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/windows.h"

namespace
{
// The display's rate when it does not say.
constexpr int32_t DEFAULT_REFRESH_RATE = 60;

FrameObserver g_pFrameObserver = nullptr;
bool g_bFrameFailed = false;
// An exposure or a new size asks for a frame, resting or not.
bool g_bPaintOwed = false;
// Frames stopped for a while: the time until the next one is no game time.
bool g_bRested = false;
// The loop ran its first frame, which draws the first picture whatever the window's state.
bool g_bFramed = false;

// The world's window: the one made again by a switch between full screen and window, once shown.
HWND MainWindowOf(CManagedWorld* world, HWND window)
{
    const WindowRecord* record = world->m_pWindowRecord;
    return record != nullptr && record->m_hWnd != nullptr ? record->m_hWnd : window;
}

int32_t DisplayRefreshRate()
{
    DEVMODEW mode = {};
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1)
        return static_cast<int32_t>(mode.dmDisplayFrequency);
    return DEFAULT_REFRESH_RATE;
}

int64_t Now()
{
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

int64_t Frequency()
{
    LARGE_INTEGER frequency = {};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// V-sync asked for and refused by the driver: the loop keeps the display's pace itself.
bool PacedByTheLoop(const CManagedWorld* world)
{
    return world->m_pPrivate->m_bVSync != 0 && SwapWaitRefused();
}
} // namespace

uint32_t FrameTimerPeriod(int32_t frameTimer)
{
    if (frameTimer <= 0)
        return 0;
    const uint32_t period = static_cast<uint32_t>(1000.0f / static_cast<float>(frameTimer));
    return period > 0 ? period : 1;
}

void SetFrameObserver(FrameObserver observer)
{
    g_pFrameObserver = observer;
}

bool WindowAtRest(CManagedWorld* world, HWND window)
{
    if (g_bPaintOwed || !g_bFramed)
        return false;
    if (IsIconic(window))
        return true;
    const CWorldPrivate* p = world->m_pPrivate;
    // The world has to see the focus go (the game asks for its pause menu then) in one frame at least.
    if (GetFocus() == window || p->m_bFocused != 0)
        return false;
    // The paused game's cross-fade runs on without the focus.
    const auto* game = dynamic_cast<const CHiddenObjectsWorld*>(world);
    return game == nullptr || game->GetFadeRatio() <= 0.0f;
}

void NotePaint()
{
    g_bPaintOwed = true;
}

void NoteRest()
{
    g_bRested = true;
}

ResultCode RunWorldFrame(CManagedWorld* world, HWND window)
{
    CWorldPrivate* p = world->m_pPrivate;
    p->m_bMinimized = IsIconic(window) ? 1 : 0;
    p->m_bFocused = GetFocus() == window ? 1 : 0;
    if (g_bRested && world->m_pTimerFactor != nullptr)
        world->m_pTimerFactor->Update();
    g_bRested = false;
    g_bPaintOwed = false;
    g_bFramed = true;
    const ResultCode result = world->Frame();
    if (Failed(result))
        g_bFrameFailed = true;
    if (g_pFrameObserver != nullptr)
        g_pFrameObserver(world, window);
    return result;
}

bool FrameFailed()
{
    return g_bFrameFailed;
}

void ResetFrameFailure()
{
    g_bFrameFailed = false;
}

ResultCode RunFrameLoop(CManagedWorld* world, HWND window, int32_t frameTimer, int32_t sleepTimer)
{
    const uint32_t period = FrameTimerPeriod(frameTimer);
    const bool timerMode = period != 0;
    uint32_t sleep = sleepTimer > 0 ? static_cast<uint32_t>(sleepTimer) : 0;
    if (timerMode)
    {
        SetTimer(window, FRAME_TIMER_ID, period, nullptr);
        sleep = 0;
    }

    g_bFramed = false;
    const int64_t frequency = Frequency();
    CFramePacer pacer;
    HWND timerWindow = window;
    MSG message = {};
    for (;;)
    {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            // WM_CLOSE from the queue ends the loop without being dispatched.
            if (message.message == WM_QUIT || message.message == WM_CLOSE)
                break;
            TranslateMessage(&message);
            DispatchMessageW(&message);
            continue;
        }
        const HWND current = MainWindowOf(world, window);
        if (timerMode && current != timerWindow && IsWindow(current))
        {
            // The timer went with the window that a switch of mode destroyed.
            SetTimer(current, FRAME_TIMER_ID, period, nullptr);
            timerWindow = current;
        }
        if (timerMode)
        {
            // Frames run on WM_TIMER: nothing to do until a message comes.
            WaitMessage();
            continue;
        }
        if (WindowAtRest(world, current))
        {
            // Nothing on the screen would change: no frame until the focus comes back, a message asks
            // for a picture or the window system tells of a change.
            NoteRest();
            pacer.Restart();
            WaitMessage();
            continue;
        }
        if (PacedByTheLoop(world))
        {
            pacer.SetRate(frequency, DisplayRefreshRate());
            const int64_t counts = pacer.CountsToNextFrame(Now());
            if (counts > 0)
            {
                // Input is taken while waiting; the frame stays due at its time.
                const int64_t milliseconds = (counts * 1000 + frequency - 1) / frequency;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds), QS_ALLINPUT);
                continue;
            }
            pacer.FrameStarted(Now());
        }
        else
            pacer.Restart();
        if (Failed(RunWorldFrame(world, current)))
            break;
        if (sleep != 0)
            Sleep(sleep);
    }

    if (timerMode)
        KillTimer(timerWindow, FRAME_TIMER_ID);
    return FrameFailed() ? RESULT_FAIL : RESULT_OK;
}
