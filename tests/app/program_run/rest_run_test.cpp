// The program at rest as a player leaves it: a window at the main menu, with and without the focus, on
// an X server of the test's own whose GL driver refuses the swap interval that V-sync asks for. Frames
// are counted from outside (the pictures the server is given for the whole window), processor time
// from /proc. The bounds leave room for a loaded machine; the run's numbers are in every message.
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace
{
constexpr int kStartMilliseconds = 60000;
constexpr int kEndMilliseconds = 30000;
// The logos each last their time in frames, which a loaded machine draws slowly.
constexpr int kTitleMilliseconds = 180000;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The virtual display tells no refresh rate: 60 Hz, with room for the odd late frame.
constexpr double kMostFramesPerSecond = 70.0;
constexpr double kMostRestingCores = 0.1;

// Frames and processor time over a span of wall time.
struct Span
{
    int m_nFrames = 0;
    double m_dSeconds = 0.0;
    double m_dCores = 0.0;

    double Rate() const { return m_dSeconds > 0.0 ? m_nFrames / m_dSeconds : 0.0; }
};

std::ostream& operator<<(std::ostream& out, const Span& span)
{
    return out << span.m_nFrames << " frames in " << span.m_dSeconds << " s (" << span.Rate()
               << " a second), " << span.m_dCores << " cores";
}

void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

class RestRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pServer = std::make_unique<CXvfbServer>();
        ASSERT_FALSE(m_pServer->Name().empty()) << "Xvfb did not start";
        m_pClient = std::make_unique<CX11Client>(m_pServer->Name());
        ASSERT_TRUE(m_pClient->Connected());
        // evilwm refuses to start without a core font: "fixed" comes with xfonts-base.
        ASSERT_TRUE(m_manager.Start({"evilwm", "-fn", "fixed"}, "/", {"DISPLAY=" + m_pServer->Name()}, {},
                                    "/dev/null"));
        ASSERT_TRUE(m_pClient->WaitForWindowManager(20000)) << "the window manager did not start";
        ASSERT_TRUE(m_program.Start({PROGRAM_PATH}, m_dir.Path(),
                                    {"SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + m_dir.Path(),
                                     "XDG_DATA_HOME=" + m_dir.File("data"), "DISPLAY=" + m_pServer->Name()},
                                    {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "LSAN_OPTIONS"},
                                    m_dir.File("errors.txt")));
        const XWindowId fullScreen = m_pClient->WaitForWindow(m_program.Pid(), 0, kStartMilliseconds);
        ASSERT_NE(fullScreen, 0u) << "no window: " << Errors();
        // The game starts in full screen; Alt+Enter turns it into a window, as a player does.
        m_pClient->Type(fullScreen, {"Alt_L", "Return"});
        m_window = m_pClient->WaitForWindow(m_program.Pid(), fullScreen, kStartMilliseconds);
        ASSERT_NE(m_window, 0u) << "no window came back: " << Errors();
        int width = 0, height = 0;
        ASSERT_TRUE(m_pClient->Size(m_window, &width, &height));
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        ASSERT_TRUE(m_pClient->Position(m_window, &m_nX, &m_nY));
        ASSERT_NO_FATAL_FAILURE(RunToMainMenu());
        ASSERT_TRUE(m_pClient->CountFrames(m_window)) << "no DAMAGE extension";
    }

    void TearDown() override
    {
        if (m_program.Pid() != 0 && m_program.Running())
        {
            m_pClient->RequestClose(m_window);
            EXPECT_TRUE(m_program.Wait(kEndMilliseconds)) << "the program goes on running";
            EXPECT_EQ(m_program.ExitCode(), 0) << Errors();
        }
        if (m_manager.Running())
        {
            m_manager.Signal(SIGTERM);
            m_manager.Wait(10000);
        }
    }

    std::string Errors() { return m_dir.Read("errors.txt"); }

    // The logos are clicked away at a place where the main menu has no button, until the title's meadow
    // shows bright green at the window's foot; its pages then fade in.
    void RunToMainMenu()
    {
        const auto meadow = [](long c)
        {
            const long r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            return c >= 0 && g > 90 && g > r + 20 && g > b + 40;
        };
        bool title = false;
        for (int waited = 0; waited < kTitleMilliseconds && m_program.Running(); waited += 500)
        {
            title = meadow(m_pClient->Pixel(m_window, kWidth / 2, kHeight - 5));
            if (title)
                break;
            m_pClient->Click(m_nX + 60, m_nY + kHeight - 60);
            Pause(500);
        }
        ASSERT_TRUE(title) << "the main menu never showed: " << Errors();
        Pause(3000);
    }

    // What the program does over the time given.
    Span Measure(int milliseconds)
    {
        const int frames = m_pClient->FramesCounted();
        const double processor = m_program.ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        Pause(milliseconds);
        Span span;
        span.m_nFrames = m_pClient->FramesCounted() - frames;
        span.m_dCores = m_program.ProcessorSeconds() - processor;
        span.m_dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        span.m_dCores /= span.m_dSeconds;
        return span;
    }

    // Milliseconds until the next frame shows (-1: none in the time given).
    int NextFrameWithin(int milliseconds)
    {
        const int frames = m_pClient->FramesCounted();
        const auto start = std::chrono::steady_clock::now();
        if (!WaitFor(milliseconds, [&] { return m_pClient->FramesCounted() > frames; }))
            return -1;
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count());
    }

    TempDir m_dir;
    std::unique_ptr<CXvfbServer> m_pServer;
    std::unique_ptr<CX11Client> m_pClient;
    CChildProcess m_manager;
    CChildProcess m_program;
    XWindowId m_window = 0;
    int m_nX = 0, m_nY = 0;
};

// Focused, the idle main menu draws at the display's rate; behind another program's window it draws
// nothing and all but gives the processor back, except for one frame when its window is exposed; with
// the focus back it draws again at once.
TEST_F(RestRunTest, TheMainMenuKeepsTheDisplaysPaceAndRestsWithoutTheFocus)
{
    m_pClient->SetFocus(m_window);
    Pause(1000);
    const Span focused = Measure(3000);

    // Another program's window, beside the game's, takes the focus; the game shows its veil.
    const XWindowId other = m_pClient->Overlay(1280 - 90, 10, 80, 80);
    m_pClient->SetFocus(other);
    Pause(1500);
    const Span unfocused = Measure(10000);

    // A window put over the game's and taken away exposes it.
    m_pClient->Remove(m_pClient->Overlay(m_nX + 100, m_nY + 100, 300, 200));
    const Span exposed = Measure(2000);

    m_pClient->SetFocus(m_window);
    const int back = NextFrameWithin(3000);
    const Span refocused = Measure(2000);

    std::ostringstream numbers;
    numbers << "focused: " << focused << "\nunfocused: " << unfocused << "\nexposed: " << exposed
            << "\nfirst frame with the focus back after " << back << " ms\nrefocused: " << refocused;
    std::printf("%s\n", numbers.str().c_str());
    EXPECT_GT(focused.m_nFrames, 0) << numbers.str();
    EXPECT_LE(focused.Rate(), kMostFramesPerSecond) << numbers.str();
    EXPECT_EQ(unfocused.m_nFrames, 0) << numbers.str();
    EXPECT_LT(unfocused.m_dCores, kMostRestingCores) << numbers.str();
    EXPECT_GE(exposed.m_nFrames, 1) << numbers.str();
    EXPECT_LE(exposed.m_nFrames, 3) << numbers.str();
    EXPECT_GE(back, 0) << numbers.str();
    EXPECT_GT(refocused.m_nFrames, 0) << numbers.str();
    EXPECT_LE(refocused.Rate(), kMostFramesPerSecond) << numbers.str();
    m_pClient->Remove(other);
}
} // namespace
