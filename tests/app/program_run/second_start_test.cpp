// Two starts of the program on one X server of the test's own.
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11_display.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace
{
// Upper limits for waiting, not fixed delays: a wait ends as soon as the window shows or the
// process ends.
constexpr int kStartMilliseconds = 60000;
constexpr int kEndMilliseconds = 30000;

class TwoStartsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(StartDisplay(&m_pServer, &m_pClient)); }

    // Ends programs that a test left running, for example after an ASSERT stopped it early. One
    // with pid 0 or one that has already ended is skipped.
    void TearDown() override
    {
        for (CChildProcess* program : {&m_first, &m_second})
            if (program->Pid() != 0 && program->Running())
            {
                program->Signal(SIGTERM);
                program->Wait(kEndMilliseconds);
            }
    }

    // A start without arguments, as a user makes it; both share the runtime and data folders.
    void Start(CChildProcess* program, const std::string& errors)
    {
        // Both starts get the same display and the same folders, so the second can find the first.
        // A failed ASSERT returns from this helper only, so the callers check the window or the
        // end themselves.
        ASSERT_TRUE(program->Start({PROGRAM_PATH}, m_dir.Path(),
                                   {"SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + m_dir.Path(),
                                    "XDG_DATA_HOME=" + m_dir.File("data"), "DISPLAY=" + m_pServer->Name()},
                                   {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "LSAN_OPTIONS"},
                                   m_dir.File(errors)));
    }

    void StartFirst()
    {
        Start(&m_first, "first.txt");
        m_window = m_pClient->WaitForWindow(m_first.Pid(), 0, kStartMilliseconds);
        ASSERT_NE(m_window, 0u) << "no window: " << m_dir.Read("first.txt");
    }

    // Members are destroyed in reverse order: the two programs, then the client, then the server,
    // and last the folder they all used.
    TempDir m_dir;
    std::unique_ptr<CXvfbServer> m_pServer;
    std::unique_ptr<CX11Client> m_pClient;
    CChildProcess m_first;
    CChildProcess m_second;
    XWindowId m_window = 0;
};

TEST_F(TwoStartsTest, SecondStartBringsTheFirstWindowForwardAndEndsWithMinusOne)
{
    StartFirst();
    const XWindowId cover = m_pClient->Cover();
    // The cover must hold the top and the focus first. Otherwise the checks on the first window
    // below would pass even if the second start did nothing.
    ASSERT_TRUE(WaitFor(5000, [&] { return m_pClient->OnTop(cover) && m_pClient->Focus() == cover; }));

    Start(&m_second, "second.txt");
    ASSERT_TRUE(m_second.Wait(kEndMilliseconds)) << "the second start runs on";
    // An exit status keeps the low eight bits, so -1 is seen as 255.
    EXPECT_EQ(m_second.ExitCode(), 255);
    EXPECT_EQ(m_dir.Read("second.txt"), "") << "the second start ends without a word";
    EXPECT_TRUE(m_pClient->Windows(m_second.Pid()).empty());

    // Polled, because the window may come forward some time after the second process has ended.
    EXPECT_TRUE(WaitFor(10000, [&] { return m_pClient->OnTop(m_window); })) << "the first window stays under";
    EXPECT_TRUE(WaitFor(10000, [&] { return m_pClient->Focus() == m_window; })) << "no keyboard focus";
    EXPECT_TRUE(m_first.Running());

    m_pClient->RequestClose(m_window);
    ASSERT_TRUE(m_first.Wait(kEndMilliseconds));
    EXPECT_EQ(m_first.ExitCode(), 0) << m_dir.Read("first.txt");

    // With the first one gone, a start runs again.
    Start(&m_second, "third.txt");
    // The same object now holds a new process, so the pid is read again.
    const XWindowId again = m_pClient->WaitForWindow(m_second.Pid(), 0, kStartMilliseconds);
    ASSERT_NE(again, 0u) << "no window: " << m_dir.Read("third.txt");
    m_pClient->RequestClose(again);
    ASSERT_TRUE(m_second.Wait(kEndMilliseconds));
    EXPECT_EQ(m_second.ExitCode(), 0);
}
} // namespace
