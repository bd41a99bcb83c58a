/*
 * Drives the thread's message queue through the Win32 calls and checks what comes out, in which
 * order, and what reaches a window procedure. Posted messages, the quit request, timers and close
 * signals are all taken with the same peek and get calls, so the tests drain what window creation
 * left behind before they count anything. What a procedure received is read from the fixture's
 * record, apart from the thread timer, which has its own counter.
 */
#include "tests/platform/win32/user_fixture.h"

#include <csignal>

namespace
{
class MessageQueueTest : public CUserFixture
{
};

// A timer procedure gets no pointer from the test, so the count is global and is reset before use.
int g_nTimerCalls = 0;
void CALLBACK CountingTimer(HWND, UINT message, UINT_PTR, DWORD)
{
    if (message == WM_TIMER)
        ++g_nTimerCalls;
}

// Takes messages until one matches or the time runs out.
bool WaitFor(UINT message, MSG* msg, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds)
    {
        // Messages that do not match are removed and dropped without dispatch, so a caller cannot
        // find them later. After a false answer msg may hold the last of them.
        if (PeekMessageW(msg, nullptr, 0, 0, PM_REMOVE) && msg->message == message)
            return true;
        Sleep(1);
    }
    return false;
}
} // namespace

TEST_F(MessageQueueTest, PostedMessagesComeBackInOrderAndSentOnesAtOnce)
{
    HWND window = Make();
    ASSERT_NE(window, nullptr);
    Drain();
    Seen().clear();
    ASSERT_TRUE(PostMessageW(window, WM_USER + 1, 1, 10));
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 2, 2, 20));
    // WM_SETCURSOR has a lower number than WM_USER, so delivery by number instead of by posting
    // order would show here.
    ASSERT_TRUE(PostMessageW(window, WM_SETCURSOR, 3, 30));
    EXPECT_TRUE(Seen().empty()) << "posting calls no procedure";

    MSG msg = {};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    const UINT expected[] = {WM_USER + 1, WM_USER + 2, WM_SETCURSOR};
    for (UINT message : expected)
    {
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, message);
        DispatchMessageW(&msg);
    }
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // The thread message reached no window; the two others were dispatched.
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].m_wParam, 1u);
    EXPECT_EQ(Seen()[1].m_lParam, 30);

    Seen().clear();
    // No pump runs between this call and the check: the procedure has to be done when SendMessageW
    // returns.
    EXPECT_EQ(SendMessageW(window, WM_USER + 3, 4, 40), 0);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].m_nMessage, static_cast<UINT>(WM_USER + 3));
}

TEST_F(MessageQueueTest, FiltersSelectByWindowAndRange)
{
    HWND first = Make();
    HWND second = Make();
    Drain();
    PostMessageW(first, WM_USER, 0, 0);
    PostMessageW(second, WM_USER + 5, 0, 0);
    PostMessageW(nullptr, WM_USER + 6, 0, 0);
    MSG msg = {};
    // The message for second lies behind the one for first, so the filter must pass over the
    // earlier one and leave it queued.
    ASSERT_TRUE(PeekMessageW(&msg, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, second);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 6, WM_USER + 6, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 6));
    // The handle -1 selects messages posted to no window. The WM_USER for first is still queued
    // but does not count, and the next peek finds it.
    EXPECT_FALSE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) << "no thread message left";
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, first);
}

TEST_F(MessageQueueTest, QuitComesAfterPostedMessagesWithItsCode)
{
    // Posted before WM_USER yet delivered after it: the quit request shows only when no posted
    // message is left.
    PostQuitMessage(7);
    PostMessageW(nullptr, WM_USER, 0, 0);
    MSG msg = {};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT is taken once";
    // A handle of no window gives -1, which is neither TRUE nor FALSE, so a loop that tests only
    // for nonzero would go on.
    EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(0x12345), 0, 0), -1);
}

TEST_F(MessageQueueTest, TimersDeliverWhenDueUntilKilled)
{
    HWND window = Make();
    ASSERT_NE(window, nullptr);
    Drain();
    ASSERT_NE(SetTimer(window, 0, 30, nullptr), 0u);
    MSG msg = {};
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "not due yet";
    const DWORD start = GetTickCount();
    ASSERT_TRUE(WaitFor(WM_TIMER, &msg, 1000));
    // The bound is under the 30 ms period because start is read after SetTimer, when part of the
    // period may have passed.
    EXPECT_GE(GetTickCount() - start, 25u);
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, 0u);
    DispatchMessageW(&msg);
    EXPECT_EQ(SeenOf(WM_TIMER).size(), 1u);
    // Due again a period later, and never once killed.
    ASSERT_TRUE(WaitFor(WM_TIMER, &msg, 1000));
    EXPECT_TRUE(KillTimer(window, 0));
    EXPECT_FALSE(KillTimer(window, 0));
    // 80 ms spans more than two periods of 30, so a timer still alive would be seen.
    EXPECT_FALSE(WaitFor(WM_TIMER, &msg, 80));

    // A thread timer with a procedure: the dispatch calls it.
    g_nTimerCalls = 0;
    // With no window the id passed in is not kept: the answer is a new nonzero id, which the
    // message carries in wParam and KillTimer needs.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimer);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(GetMessageW(&msg, nullptr, WM_TIMER, WM_TIMER), TRUE);
    EXPECT_EQ(msg.wParam, id);
    DispatchMessageW(&msg);
    EXPECT_EQ(g_nTimerCalls, 1);
    EXPECT_TRUE(KillTimer(nullptr, id));

    // A posted WM_TIMER with an unknown procedure calls nothing.
    MSG forged = {};
    forged.message = WM_TIMER;
    // The address is that of a real function, but its timer was killed above, so the dispatch must
    // not trust lParam alone.
    forged.lParam = reinterpret_cast<LPARAM>(&CountingTimer);
    EXPECT_EQ(DispatchMessageW(&forged), 0);
    EXPECT_EQ(g_nTimerCalls, 1);
}

TEST_F(MessageQueueTest, CloseSignalsBecomeACloseForEachTopLevelWindowOnceOneExists)
{
    InstallCloseSignals();
    // Must follow InstallCloseSignals, since the default action of SIGTERM ends the process.
    std::raise(SIGTERM);
    // No window yet: the request waits for one.
    EXPECT_TRUE(Drain().empty());

    HWND first = Make();
    // A child window gets no WM_CLOSE of its own; the lists below hold only first and second.
    ASSERT_NE(CreateWindowExW(0, ClassName(), u"child", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, first, nullptr,
                              nullptr, nullptr),
              nullptr);
    HWND second = Make();
    auto closed = [this]
    {
        std::vector<HWND> list;
        for (const MSG& msg : Drain())
            if (msg.message == WM_CLOSE)
                list.push_back(msg.hwnd);
        return list;
    };
    EXPECT_EQ(closed(), (std::vector<HWND>{first, second})) << "the waiting SIGTERM";
    EXPECT_TRUE(closed().empty()) << "once";
    std::raise(SIGINT);
    EXPECT_EQ(closed(), (std::vector<HWND>{first, second})) << "SIGINT";
}
