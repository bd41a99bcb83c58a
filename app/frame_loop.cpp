#include "app/frame_loop.h"

#include "core/managed_world.h"
#include "platform/win32/windows.h"

namespace
{
// While the window is minimised or has lost the focus, frames run at most this often.
constexpr DWORD RESTING_FRAME_MILLISECONDS = 50;

FrameObserver g_pFrameObserver = nullptr;
bool g_bFrameFailed = false;

// The world's window: the one made again by a switch between full screen and window, once shown.
HWND MainWindowOf(CManagedWorld* world, HWND window)
{
    const WindowRecord* record = world->m_pWindowRecord;
    return record != nullptr && record->m_hWnd != nullptr ? record->m_hWnd : window;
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

ResultCode RunWorldFrame(CManagedWorld* world, HWND window)
{
    CWorldPrivate* p = world->m_pPrivate;
    p->m_bMinimized = IsIconic(window) ? 1 : 0;
    p->m_bFocused = GetFocus() == window ? 1 : 0;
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
        }
        else
        {
            if (Failed(RunWorldFrame(world, current)))
                break;
            // A paused game gives the processor back until input comes or the next resting frame.
            const CWorldPrivate* p = world->m_pPrivate;
            if (p->m_bMinimized != 0 || p->m_bFocused == 0)
                MsgWaitForMultipleObjects(0, nullptr, FALSE, RESTING_FRAME_MILLISECONDS, QS_ALLINPUT);
        }
        if (sleep != 0)
            Sleep(sleep);
    }

    if (timerMode)
        KillTimer(timerWindow, FRAME_TIMER_ID);
    return FrameFailed() ? RESULT_FAIL : RESULT_OK;
}
