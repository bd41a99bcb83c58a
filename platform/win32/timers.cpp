/*
 * Keeps timers in one list and turns a due one into a WM_TIMER message only when asked. SetTimer
 * adds or re-arms an entry, TakeDueTimer looks for one that is due and passes the caller's message
 * filter, and MillisecondsToNextTimer tells how long a wait may last. Nothing here runs a timer
 * procedure: it travels in the message's lParam. All functions share the list in Timers().
 */
#include "platform/win32/message_queue.h"
#include "platform/win32/queue_internal.h"
#include "platform/win32/user_state.h"

#include "platform/win32/kernel.h"

#include <time.h>

#include <vector>

namespace
{
struct CTimer
{
    HWND m_hWnd;
    UINT_PTR m_nId;
    UINT m_nElapse;
    TIMERPROC m_pfnProcedure;
    // Absolute time on NowMilliseconds' clock, not a remaining delay.
    uint64_t m_nDue;
};

struct CTimerTable
{
    std::vector<CTimer> m_list;
    UINT_PTR m_nNextThreadId = 1;
};

CTimerTable& Timers()
{
    static CTimerTable table;
    return table;
}

uint64_t NowMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The monotonic clock ignores changes to the wall clock. 2 s and 345678901 ns give 2345.
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// The pointer goes into the vector, so it holds only until the next push_back or erase.
CTimer* Find(HWND window, UINT_PTR id)
{
    for (CTimer& timer : Timers().m_list)
        if (timer.m_hWnd == window && timer.m_nId == id)
            return &timer;
    return nullptr;
}
} // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    if (window != nullptr && LocalWindow(window) == nullptr)
        return 0;
    if (elapse < USER_TIMER_MINIMUM)
        elapse = USER_TIMER_MINIMUM;
    if (elapse > USER_TIMER_MAXIMUM)
        elapse = USER_TIMER_MAXIMUM;
    CTimerTable& table = Timers();
    // With no window, an id that names a live thread timer re-arms it; an unknown id is replaced
    // by a fresh one.
    if (window == nullptr && (id == 0 || Find(nullptr, id) == nullptr))
    {
        // Thread timers get ids of their own.
        do
            id = table.m_nNextThreadId++;
        while (id == 0 || Find(nullptr, id) != nullptr);
    }
    const uint64_t due = NowMilliseconds() + elapse;
    // Setting an existing timer again restarts its full period and keeps its place in the list.
    if (CTimer* existing = Find(window, id))
    {
        existing->m_nElapse = elapse;
        existing->m_pfnProcedure = procedure;
        existing->m_nDue = due;
    }
    else
        table.m_list.push_back(CTimer{window, id, elapse, procedure, due});
    // A window timer with id 0 still answers success.
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    auto& list = Timers().m_list;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->m_hWnd == window && it->m_nId == id)
        {
            list.erase(it);
            return TRUE;
        }
    return FALSE;
}

void KillTimersOf(HWND window)
{
    auto& list = Timers().m_list;
    for (auto it = list.begin(); it != list.end();)
    {
        // erase returns the following element, so the iterator advances only when nothing was
        // erased.
        if (it->m_hWnd == window)
            it = list.erase(it);
        else
            ++it;
    }
}

// A null procedure matches too, if some timer was set without one.
bool IsTimerProcedure(TIMERPROC procedure)
{
    for (const CTimer& timer : Timers().m_list)
        if (timer.m_pfnProcedure == procedure)
            return true;
    return false;
}

bool TakeDueTimer(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* msg)
{
    const uint64_t now = NowMilliseconds();
    for (CTimer& timer : Timers().m_list)
    {
        if (now < timer.m_nDue || !MessageMatches(timer.m_hWnd, WM_TIMER, filter, filterMin, filterMax))
            continue;
        msg->hwnd = timer.m_hWnd;
        msg->message = WM_TIMER;
        msg->wParam = timer.m_nId;
        msg->lParam = reinterpret_cast<LPARAM>(timer.m_pfnProcedure);
        msg->time = GetTickCount();
        msg->pt = LastCursorPosition();
        // Counted from now, so missed periods merge: a 10 ms timer read 35 ms late gives one
        // message and is next due in 10 ms. Without remove it stays due and is found again.
        if (remove)
            timer.m_nDue = now + timer.m_nElapse;
        return true;
    }
    return false;
}

// -1 means that no timer exists, 0 that one is already due.
int MillisecondsToNextTimer()
{
    const auto& list = Timers().m_list;
    if (list.empty())
        return -1;
    const uint64_t now = NowMilliseconds();
    uint64_t soonest = UINT64_MAX;
    for (const CTimer& timer : list)
        soonest = timer.m_nDue < soonest ? timer.m_nDue : soonest;
    if (soonest <= now)
        return 0;
    const uint64_t wait = soonest - now;
    return wait > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(wait);
}
