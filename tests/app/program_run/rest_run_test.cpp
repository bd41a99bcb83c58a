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
// Places in the window: a meadow with no button on the main menu; the main menu's "Play", the play
// page's "New game"; the play page's red close button, where the intro's and the tutorial's button
// that goes on then shows; the pause button of play.
constexpr int kNoButtonX = 768, kNoButtonY = 740;
constexpr int kPlayX = 508, kPlayY = 248;
constexpr int kNewGameX = 508, kNewGameY = 324;
constexpr int kGoOnX = 942, kGoOnY = 688;
constexpr int kPauseX = 28, kPauseY = 644;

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
        ASSERT_TRUE(StartDisplay(&m_pServer, &m_pClient));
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
    // shows bright green at the window's foot, above the frame round the screen; its pages then fade in.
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
            title = meadow(m_pClient->Pixel(m_window, kWidth / 2, kHeight - 24));
            if (title)
                break;
            ClickAt(kNoButtonX, kNoButtonY);
            Pause(500);
        }
        ASSERT_TRUE(title) << "the main menu never showed: " << Errors();
        Pause(3000);
    }

    void ClickAt(int x, int y) { m_pClient->Click(m_nX + x, m_nY + y); }

    // The intro's and the tutorial's pages show a green button to go on or a red one to close at the same
    // place; in play the room shows there.
    bool PageShown()
    {
        const long c = m_pClient->Pixel(m_window, kGoOnX, kGoOnY - 11);
        const long r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return c >= 0 && ((r > 150 && g < 90 && b < 90) || (g > 120 && g > r + 40 && g > b + 40));
    }

    // In play the pause button is lit (the intro and the pause menu dim it) and no page is open.
    bool Playing()
    {
        const long c = m_pClient->Pixel(m_window, kPauseX, kPauseY);
        const long r = (c >> 16) & 0xFF, b = c & 0xFF;
        return c >= 0 && b > 130 && b > r + 60 && !PageShown();
    }

    // A new game from the main menu, its intro and tutorial pages gone through to the end.
    void RunToPlaying()
    {
        // A click while the menu still fades in is not taken: "Play" again until the play page shows.
        const auto playPage = [this]
        {
            // The red of the close button, beside its white cross.
            const long c = m_pClient->Pixel(m_window, kGoOnX - 10, kGoOnY);
            const long r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF;
            return c >= 0 && r > 150 && g < 90;
        };
        for (int click = 0; click < 10 && !playPage(); ++click)
        {
            ClickAt(kPlayX, kPlayY);
            WaitFor(3000, playPage);
        }
        ASSERT_TRUE(playPage()) << "no play page: the close button's place shows " << std::hex
                                << m_pClient->Pixel(m_window, kGoOnX - 10, kGoOnY) << ", the Play button's "
                                << m_pClient->Pixel(m_window, kPlayX, kPlayY) << std::dec << "; " << Errors();
        Pause(1000);
        ClickAt(kNewGameX, kNewGameY);
        Pause(3000);
        // A page of the tutorial may still open once play has begun: play holds for a while.
        int held = 0;
        for (int page = 0; page < 40 && held < 3 && m_program.Running(); ++page)
        {
            if (Playing())
                ++held;
            else
            {
                held = 0;
                ClickAt(kGoOnX, kGoOnY);
            }
            Pause(1000);
        }
        ASSERT_TRUE(Playing()) << "the level never played: " << Errors();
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
    const XWindowId cover = m_pClient->Overlay(m_nX + 100, m_nY + 100, 300, 200);
    Pause(300);
    m_pClient->Remove(cover);
    const Span exposed = Measure(3000);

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

// Left for another program's window in play, the game pauses and rests once its cross-fade to the pause
// menu is over; back, it shows the pause menu at the display's pace.
TEST_F(RestRunTest, ThePauseMenuKeepsTheDisplaysPaceAndAGameLeftInPlayRests)
{
    ASSERT_NO_FATAL_FAILURE(RunToPlaying());
    const Span playing = Measure(3000);

    const XWindowId other = m_pClient->Overlay(1280 - 90, 10, 80, 80);
    m_pClient->SetFocus(other);
    Pause(2000);
    const Span unfocused = Measure(5000);

    m_pClient->SetFocus(m_window);
    const int back = NextFrameWithin(3000);
    Pause(1500);
    const bool paused = !Playing();
    const Span pauseMenu = Measure(3000);

    std::ostringstream numbers;
    numbers << "playing: " << playing << "\nunfocused: " << unfocused
            << "\nfirst frame with the focus back after " << back << " ms\npause menu: " << pauseMenu;
    std::printf("%s\n", numbers.str().c_str());
    EXPECT_LE(playing.Rate(), kMostFramesPerSecond) << numbers.str();
    EXPECT_EQ(unfocused.m_nFrames, 0) << numbers.str();
    EXPECT_LT(unfocused.m_dCores, kMostRestingCores) << numbers.str();
    EXPECT_GE(back, 0) << numbers.str();
    EXPECT_TRUE(paused) << "no pause menu: " << numbers.str();
    EXPECT_GT(pauseMenu.m_nFrames, 0) << numbers.str();
    EXPECT_LE(pauseMenu.Rate(), kMostFramesPerSecond) << numbers.str();
    m_pClient->Remove(other);
}
} // namespace
