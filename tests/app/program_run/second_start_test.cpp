// Two starts of the program on one X server of the test's own, and the processor time of a game whose
// window has lost the focus to another program.
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace
{
constexpr int kStartMilliseconds = 60000;
constexpr int kEndMilliseconds = 30000;

class TwoStartsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pServer = std::make_unique<CXvfbServer>();
        ASSERT_FALSE(m_pServer->Name().empty()) << "Xvfb did not start";
        m_pClient = std::make_unique<CX11Client>(m_pServer->Name());
        ASSERT_TRUE(m_pClient->Connected());
    }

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

    TempDir m_dir;
    std::unique_ptr<CXvfbServer> m_pServer;
    std::unique_ptr<CX11Client> m_pClient;
    CChildProcess m_first;
    CChildProcess m_second;
    XWindowId m_window = 0;
};

// Seconds of processor time (user and system, all threads) that the process has used so far.
double ProcessorSeconds(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which ends with the last ')'.
    const size_t end = line.rfind(')');
    if (end == std::string::npos)
        return -1.0;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index)
    {
        if (index == 14)
            user = std::stoull(field);
        else if (index == 15)
        {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Processor time over wall time while the program runs on for the time given.
double CoresUsed(pid_t process, int milliseconds)
{
    const double before = ProcessorSeconds(process);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    const double after = ProcessorSeconds(process);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return (after - before) / wall;
}

TEST_F(TwoStartsTest, SecondStartBringsTheFirstWindowForwardAndEndsWithMinusOne)
{
    StartFirst();
    const XWindowId cover = m_pClient->Cover();
    ASSERT_TRUE(WaitFor(5000, [&] { return m_pClient->OnTop(cover) && m_pClient->Focus() == cover; }));

    Start(&m_second, "second.txt");
    ASSERT_TRUE(m_second.Wait(kEndMilliseconds)) << "the second start runs on";
    EXPECT_EQ(m_second.ExitCode(), 255);
    EXPECT_EQ(m_dir.Read("second.txt"), "") << "the second start ends without a word";
    EXPECT_TRUE(m_pClient->Windows(m_second.Pid()).empty());

    EXPECT_TRUE(WaitFor(10000, [&] { return m_pClient->OnTop(m_window); })) << "the first window stays under";
    EXPECT_TRUE(WaitFor(10000, [&] { return m_pClient->Focus() == m_window; })) << "no keyboard focus";
    EXPECT_TRUE(m_first.Running());

    m_pClient->RequestClose(m_window);
    ASSERT_TRUE(m_first.Wait(kEndMilliseconds));
    EXPECT_EQ(m_first.ExitCode(), 0) << m_dir.Read("first.txt");

    // With the first one gone, a start runs again.
    Start(&m_second, "third.txt");
    const XWindowId again = m_pClient->WaitForWindow(m_second.Pid(), 0, kStartMilliseconds);
    ASSERT_NE(again, 0u) << "no window: " << m_dir.Read("third.txt");
    m_pClient->RequestClose(again);
    ASSERT_TRUE(m_second.Wait(kEndMilliseconds));
    EXPECT_EQ(m_second.ExitCode(), 0);
}

// What one thread that never waits gets of the processor now, in cores: the machine may be shared.
double SpinnerShare(int milliseconds)
{
    double share = 0.0;
    std::thread spinner(
        [&share, milliseconds]
        {
            timespec cpuStart = {}, cpuEnd = {};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
            const auto start = std::chrono::steady_clock::now();
            const auto end = start + std::chrono::milliseconds(milliseconds);
            volatile unsigned long spins = 0;
            while (std::chrono::steady_clock::now() < end)
                spins = spins + 1;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
            const double cpu = static_cast<double>(cpuEnd.tv_sec - cpuStart.tv_sec) +
                               static_cast<double>(cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e9;
            share = cpu / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    spinner.join();
    return share;
}

// Paused behind another program, the game draws a frame now and then instead of flat out: it uses far
// less than one thread that never waits gets at the same time.
TEST_F(TwoStartsTest, UnfocusedGameGivesTheProcessorBack)
{
    StartFirst();
    // The start-up work is over once the logos play.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    m_pClient->Cover();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double spinner = 0.0;
    std::thread measure([&spinner] { spinner = SpinnerShare(3000); });
    const double resting = CoresUsed(m_first.Pid(), 3000);
    measure.join();
    std::printf("cores used unfocused: %.2f, by a spinning thread: %.2f\n", resting, spinner);
    EXPECT_LT(resting, 1.0);
    EXPECT_LT(resting, 0.5 * spinner);
    EXPECT_TRUE(m_first.Running()) << m_dir.Read("first.txt");
}
} // namespace
