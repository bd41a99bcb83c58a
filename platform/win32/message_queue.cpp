/*
 * Holds the program's message queue and the calls that fill, search, wait on and dispatch it.
 * PeekMessageW pumps input and then looks in a fixed order: queued entries, the quit request,
 * windows that need painting, due timers. GetMessageW repeats that with short waits between, while
 * sent messages go straight to the window's procedure without being queued. Taking an entry also
 * updates the key state and keeps a key-down's text for TranslateMessage. The one queue is shared
 * without a lock, so these calls belong on one thread.
 */
#include "platform/win32/message_queue.h"

#include "platform/win32/kernel.h"
#include "platform/win32/key_state.h"
#include "platform/win32/queue_internal.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/user_state.h"

#include <SDL2/SDL.h>

#include <deque>

namespace
{
struct CQueue
{
    std::deque<CQueuedMessage> m_list;
    bool m_bQuit = false;
    int m_nQuitCode = 0;
    // An append raises this count and copies it to m_nLastPostedSerial. Taking or purging entries
    // raises this one alone, so the two then differ until the next append, and LastPostedEntry
    // answers null.
    uint64_t m_nPosted = 0;
    uint64_t m_nLastPostedSerial = 0;
    // The key-down last taken, with its text, until TranslateMessage uses it.
    bool m_bTyped = false;
    MSG m_typedMsg = {};
    std::u16string m_szTyped;
};

CQueue& Queue()
{
    static CQueue queue;
    return queue;
}

// As a window filter this value matches only messages that have no window.
const HWND kThreadOnly = reinterpret_cast<HWND>(-1);

bool IsKeyDown(UINT message)
{
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

// Runs for an entry that leaves the queue, not for one merely peeked at, so GetKeyState changes
// only when the program takes the message. A new key-down replaces the text kept for the one
// before, used or not.
void Taken(const CQueuedMessage& entry)
{
    CQueue& queue = Queue();
    if (entry.m_nStateKey != 0)
        ApplyKeyMessage(entry.m_nStateKey, entry.m_bStateDown);
    if (IsKeyDown(entry.m_msg.message))
    {
        queue.m_bTyped = true;
        queue.m_typedMsg = entry.m_msg;
        queue.m_szTyped = entry.m_szText;
    }
}

MSG Stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = LastCursorPosition();
    return msg;
}
} // namespace

bool MessageMatches(HWND hwnd, UINT message, HWND filter, UINT filterMin, UINT filterMax)
{
    // A null filter lets every window through, and a window as filter also takes the messages of
    // its descendants.
    if (filter == kThreadOnly)
    {
        if (hwnd != nullptr)
            return false;
    }
    else if (filter != nullptr && !IsSelfOrDescendant(filter, hwnd))
        return false;
    // Two zero bounds mean no range at all. Otherwise both ends are included, so equal bounds pick
    // a single message.
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

void PostEntry(CQueuedMessage entry, bool first)
{
    CQueue& queue = Queue();
    const MSG msg = entry.m_msg;
    // Time and cursor position are those of the posting, whatever the caller put there. The key
    // text and key state of the entry stay as given.
    entry.m_msg = Stamped(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (first)
        queue.m_list.push_front(std::move(entry));
    else
    {
        queue.m_list.push_back(std::move(entry));
        queue.m_nLastPostedSerial = ++queue.m_nPosted;
    }
}

CQueuedMessage* LastPostedEntry()
{
    CQueue& queue = Queue();
    if (queue.m_list.empty() || queue.m_nLastPostedSerial != queue.m_nPosted)
        return nullptr;
    // Points into the queue, so it must not be kept past a call that takes or purges messages.
    return &queue.m_list.back();
}

void PurgeMessagesOf(HWND window)
{
    auto& list = Queue().m_list;
    for (auto it = list.begin(); it != list.end();)
    {
        // Only the window's own messages go; those of its children stay until they are purged
        // themselves.
        if (it->m_msg.hwnd == window)
            it = list.erase(it);
        else
            ++it;
    }
    // The entry posted last may be gone.
    ++Queue().m_nPosted;
}

bool TakeTypedText(const MSG& msg, std::u16string* text)
{
    CQueue& queue = Queue();
    if (!queue.m_bTyped)
        return false;
    const MSG& typed = queue.m_typedMsg;
    // The time is compared too, so that a copy of an earlier press of the same key does not get
    // the newer text.
    if (typed.hwnd != msg.hwnd || typed.message != msg.message || typed.wParam != msg.wParam ||
        typed.lParam != msg.lParam || typed.time != msg.time)
        return false;
    // The text is handed out once: translating the same message again finds none here.
    queue.m_bTyped = false;
    *text = std::move(queue.m_szTyped);
    queue.m_szTyped.clear();
    return true;
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    if (msg == nullptr)
        return FALSE;
    // Input is pumped before the search, so that events which have just arrived can be found by
    // this very call.
    PumpInput();
    CQueue& queue = Queue();
    const bool remove = (removeMessage & PM_REMOVE) != 0;
    for (auto it = queue.m_list.begin(); it != queue.m_list.end(); ++it)
    {
        if (!MessageMatches(it->m_msg.hwnd, it->m_msg.message, window, filterMin, filterMax))
            continue;
        *msg = it->m_msg;
        if (remove)
        {
            // The entry is moved out and erased first, as erasing ends the use of the iterator and
            // Taken still needs the contents.
            const CQueuedMessage entry = std::move(*it);
            queue.m_list.erase(it);
            ++queue.m_nPosted;
            Taken(entry);
        }
        return TRUE;
    }
    // Quit is held back until no queued entry matches, and it is answered whatever the filters
    // say. A peek without removal leaves it waiting.
    if (queue.m_bQuit)
    {
        *msg = Stamped(nullptr, WM_QUIT, static_cast<WPARAM>(queue.m_nQuitCode), 0);
        if (remove)
            queue.m_bQuit = false;
        return TRUE;
    }
    // A window out of date is painted once nothing else waits, before the timers.
    for (const HWND handle : LocalWindows())
    {
        CUserWindow* record = LocalWindow(handle);
        if (record == nullptr || !record->m_bNeedsPaint ||
            !MessageMatches(handle, WM_PAINT, window, filterMin, filterMax))
            continue;
        *msg = Stamped(handle, WM_PAINT, 0, 0);
        // The mark is cleared on taking, so the window gets no further paint message until it is
        // marked again.
        if (remove)
            record->m_bNeedsPaint = false;
        return TRUE;
    }
    return TakeDueTimer(window, filterMin, filterMax, remove, msg) ? TRUE : FALSE;
}

namespace
{
bool PaintWaiting()
{
    for (const HWND handle : LocalWindows())
        if (const CUserWindow* record = LocalWindow(handle); record != nullptr && record->m_bNeedsPaint)
            return true;
    return false;
}

// A message that PeekMessageW would take now.
bool MessageWaiting()
{
    // No filter is applied here. A timer counts when 0 ms are left; a negative answer means that
    // there is none.
    const CQueue& queue = Queue();
    return !queue.m_list.empty() || queue.m_bQuit || PaintWaiting() || MillisecondsToNextTimer() == 0;
}

// Waits for SDL events or the next timer, at most the time given, and waking now and then for requests
// of other processes.
void WaitForInput(int milliseconds)
{
    int wait = MillisecondsToNextTimer();
    // A timer due in 7 ms cuts a wait of 20 to 7; with no timer (-1) the wait is the time given.
    if (wait < 0 || wait > milliseconds)
        wait = milliseconds;
    if (wait > 20)
        wait = 20;
    // With a null event SDL only waits and leaves the event in its own queue for PumpInput to
    // read.
    if (IsSdlVideoReady())
        SDL_WaitEventTimeout(nullptr, wait);
    else
        Sleep(static_cast<DWORD>(wait));
}
} // namespace

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    // The -1 is not zero, so a caller that loops while the answer is non-zero must test for it
    // apart.
    if (msg == nullptr || (window != nullptr && window != kThreadOnly && LocalWindow(window) == nullptr))
        return -1;
    for (;;)
    {
        if (PeekMessageW(msg, window, filterMin, filterMax, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        WaitForInput(20);
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask)
{
    // Only waiting for input is supported: a call with handles, waitAll or an empty wake mask is
    // refused at once.
    if (count != 0 || handles != nullptr || waitAll || wakeMask == 0)
        return WAIT_FAILED;
    const DWORD start = GetTickCount();
    for (;;)
    {
        // Events of the window system that reached a procedure at once end the wait as sent messages do.
        if (PumpInput() || MessageWaiting())
            return WAIT_OBJECT_0;
        // Unsigned subtraction holds across the wrap of the tick count: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        const DWORD passed = GetTickCount() - start;
        if (milliseconds != INFINITE && passed >= milliseconds)
            return WAIT_TIMEOUT;
        const DWORD left = milliseconds == INFINITE ? 20 : milliseconds - passed;
        WaitForInput(left > 20 ? 20 : static_cast<int>(left));
    }
}

BOOL WaitMessage()
{
    return MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 ? TRUE
                                                                                                : FALSE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is accepted and makes a message that belongs to no window.
    if (window != nullptr && LocalWindow(window) == nullptr)
        return FALSE;
    CQueuedMessage entry;
    entry.m_msg.hwnd = window;
    entry.m_msg.message = message;
    entry.m_msg.wParam = wParam;
    entry.m_msg.lParam = lParam;
    PostEntry(std::move(entry));
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    CQueue& queue = Queue();
    // Quit is a flag, not an entry: a second call before it is taken just replaces the exit code.
    queue.m_bQuit = true;
    queue.m_nQuitCode = exitCode;
}

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CUserWindow* record = LocalWindow(window);
    // An unknown window or one without a procedure answers 0, which a caller cannot tell from a
    // procedure's own 0.
    if (record == nullptr || record->m_pfnWndProc == nullptr)
        return 0;
    return record->m_pfnWndProc(window, message, wParam, lParam);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendToWindow(window, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (procedure == nullptr)
        return 0;
    return procedure(window, message, wParam, lParam);
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (msg == nullptr)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0)
    {
        // Only a procedure that SetTimer was given is called.
        const TIMERPROC procedure = reinterpret_cast<TIMERPROC>(msg->lParam);
        if (!IsTimerProcedure(procedure))
            return 0;
        // The window may have gone between the taking of the message and its dispatch.
        if (msg->hwnd != nullptr && LocalWindow(msg->hwnd) == nullptr)
            return 0;
        // The procedure gets the time of the call, not the time stamped on the message.
        procedure(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    return SendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
