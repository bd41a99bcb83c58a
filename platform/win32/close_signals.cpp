/*
 * The signal handler does nothing but set a flag; DeliverCloseSignal later does the window work in
 * ordinary context.
 */
#include "platform/win32/close_signals.h"

#include "platform/win32/message_queue.h"
#include "platform/win32/user_state.h"

#include <csignal>

namespace
{
volatile std::sig_atomic_t g_nCloseRequested = 0;

void OnCloseSignal(int)
{
    g_nCloseRequested = 1;
}
} // namespace

void InstallCloseSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets interrupted system calls resume where the system supports it.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void DeliverCloseSignal()
{
    if (g_nCloseRequested == 0)
        return;
    bool delivered = false;
    for (HWND window : LocalWindows())
    {
        const CUserWindow* record = LocalWindow(window);
        if (record == nullptr || record->m_hParent != nullptr)
            continue;
        // The post stands left of the ||, so one success does not short-circuit the posts to later
        // windows.
        delivered = PostMessageW(window, WM_CLOSE, 0, 0) != FALSE || delivered;
    }
    if (delivered)
        g_nCloseRequested = 0;
}

bool CloseSignalPending()
{
    return g_nCloseRequested != 0;
}
