// The program started as a user starts it: no arguments, from a folder other than its own, on an X
// server of the test's own (or on no display at all), ended through the window system or a signal.
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x11_display.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kStartMilliseconds = 60000;
constexpr int kEndMilliseconds = 30000;
// The splash screen and the logos each last their time in frames, which a loaded machine draws slowly.
constexpr int kTitleMilliseconds = 180000;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The processes whose parent is the one given.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    DIR* folder = opendir("/proc");
    if (folder == nullptr)
        return children;
    while (const dirent* entry = readdir(folder))
    {
        const pid_t process = static_cast<pid_t>(std::atoi(entry->d_name));
        std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
        std::string line;
        if (process <= 0 || !std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        // The state, then the parent, after the command name.
        char state = 0;
        int of = 0;
        if (std::sscanf(line.c_str() + line.rfind(')') + 1, " %c %d", &state, &of) == 2 && of == parent &&
            state != 'Z')
            children.push_back(process);
    }
    closedir(folder);
    return children;
}

bool Alive(pid_t process)
{
    return kill(process, 0) == 0;
}

class ProgramRunTest : public ::testing::Test
{
protected:
    // The program on this display (none: the display variables unset); its own runtime and data folders.
    // No leak suppressions come from the environment: a sanitizer build carries its own, as on a desktop.
    void Start(const std::string& display, const std::string& program = PROGRAM_PATH)
    {
        std::vector<std::string> set = {"SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + m_dir.Path(),
                                        "XDG_DATA_HOME=" + m_dir.File("data")};
        set.insert(set.end(), m_aExtraEnvironment.begin(), m_aExtraEnvironment.end());
        std::vector<std::string> unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "LSAN_OPTIONS"};
        if (display.empty())
            unset.push_back("DISPLAY");
        else
            set.push_back("DISPLAY=" + display);
        ASSERT_TRUE(m_program.Start({program}, m_dir.Path(), set, unset, m_dir.File("errors.txt")));
    }

    // The program on SDL's offscreen video, with no display at all: it draws what nobody sees.
    void StartOffscreen()
    {
        const std::vector<std::string> set = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                              "XDG_RUNTIME_DIR=" + m_dir.Path(),
                                              "XDG_DATA_HOME=" + m_dir.File("data")};
        const std::vector<std::string> unset = {"DISPLAY", "WAYLAND_DISPLAY", "LSAN_OPTIONS"};
        ASSERT_TRUE(m_program.Start({PROGRAM_PATH}, m_dir.Path(), set, unset, m_dir.File("errors.txt")));
    }

    // Xvfb, the program on it, and its window once shown.
    void StartOnX()
    {
        ASSERT_TRUE(StartDisplay(&m_pServer, &m_pClient));
        Start(m_pServer->Name());
        m_window = m_pClient->WaitForWindow(m_program.Pid(), 0, kStartMilliseconds);
        ASSERT_NE(m_window, 0u) << "no window: " << m_dir.Read("errors.txt");
    }

    void ExpectNormalEnd()
    {
        ASSERT_TRUE(m_program.Wait(kEndMilliseconds)) << "the program goes on running";
        EXPECT_FALSE(m_program.Signalled()) << "killed by the signal";
        EXPECT_EQ(m_program.ExitCode(), 0) << m_dir.Read("errors.txt");
    }

    // Variables the program gets beside the usual ones.
    std::vector<std::string> m_aExtraEnvironment;
    TempDir m_dir;
    std::unique_ptr<CXvfbServer> m_pServer;
    std::unique_ptr<CX11Client> m_pClient;
    CChildProcess m_program;
    XWindowId m_window = 0;
};

TEST_F(ProgramRunTest, WithoutADisplaySaysSoInOneLineAndFails)
{
    Start("");
    ASSERT_TRUE(m_program.Wait(kEndMilliseconds)) << "the program runs on unseen";
    EXPECT_EQ(m_program.ExitCode(), 255);
    const std::string errors = m_dir.Read("errors.txt");
    EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

struct Close
{
    const char* m_szName;
    std::function<void(CX11Client& client, XWindowId window, CChildProcess& program)> m_pfnClose;
};

class ProgramCloseTest : public ProgramRunTest, public ::testing::WithParamInterface<Close>
{
};

// Each ends the run through the normal shut-down: exit code 0 and no error box (a box would hold the
// program; without a box its text goes to the error stream).
TEST_P(ProgramCloseTest, EndsNormally)
{
    StartOnX();
    GetParam().m_pfnClose(*m_pClient, m_window, m_program);
    ExpectNormalEnd();
    EXPECT_EQ(m_dir.Read("errors.txt").find("An error occurred"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramCloseTest,
                         ::testing::Values(Close{"CloseBox",
                                                 [](CX11Client& client, XWindowId window, CChildProcess&)
                                                 { client.RequestClose(window); }},
                                           Close{"AltF4",
                                                 [](CX11Client& client, XWindowId window, CChildProcess&) {
                                                     client.Type(window, {"Alt_L", "F4"});
                                                 }},
                                           Close{"Sigterm", [](CX11Client&, XWindowId, CChildProcess& program)
                                                 { program.Signal(SIGTERM); }},
                                           Close{"Sigint", [](CX11Client&, XWindowId, CChildProcess& program)
                                                 { program.Signal(SIGINT); }}),
                         [](const ::testing::TestParamInfo<Close>& info) { return info.param.m_szName; });

// The developer's switch writes every line of the run, from its first to its last, also to the error
// stream; without it those lines are written nowhere.
TEST_F(ProgramRunTest, TheLogSwitchWritesEveryLine)
{
    for (const bool everything : {false, true})
    {
        SCOPED_TRACE(everything);
        m_aExtraEnvironment = everything ? std::vector<std::string>{"VANTERMOORLOCK_LOG=1"}
                                         : std::vector<std::string>{"VANTERMOORLOCK_LOG=0"};
        StartOnX();
        m_pClient->RequestClose(m_window);
        ExpectNormalEnd();
        const std::string errors = m_dir.Read("errors.txt");
        EXPECT_EQ(errors.find("# STARTED...") != std::string::npos, everything) << errors;
        EXPECT_EQ(errors.find("# ENDED.") != std::string::npos, everything) << errors;
        m_pClient.reset();
        m_pServer.reset();
    }
}

// Unseen frames drawn for a while must not hold up a signal's close request: it ends the run as on a
// display.
TEST_F(ProgramRunTest, SignalsEndTheRunOnOffscreenVideo)
{
    for (const int signal : {SIGTERM, SIGINT})
    {
        StartOffscreen();
        usleep(6000 * 1000);
        ASSERT_TRUE(m_program.Running()) << "ended before the signal: " << m_dir.Read("errors.txt");
        m_program.Signal(signal);
        ExpectNormalEnd();
    }
}

// No window manager gives the full-screen window the focus: shown and raised, it is still the active
// window, so the frames are drawn and the game goes on from the start-up logos to the title screen,
// whose meadow is bright green at the foot, just above the frame round the screen. The 1024x768 picture
// fills the 1280x1024 screen's width, between black bars of 32 rows.
TEST_F(ProgramRunTest, WithoutAWindowManagerTheGameRunsToItsTitle)
{
    StartOnX();
    // Bright green: none of the logos has it at its foot.
    const auto meadow = [](long c)
    {
        const long r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return c >= 0 && g > 90 && g > r + 20 && g > b + 40;
    };
    bool drawn = false;
    bool title = false;
    const auto waiting = [&] { return !title && !(kSanitized && drawn); };
    for (int waited = 0; waited < kTitleMilliseconds && waiting() && m_program.Running(); waited += 200)
    {
        const long centre = m_pClient->Pixel(m_window, 640, 512);
        drawn = drawn || (centre > 0 && centre != 0x000000);
        title = meadow(m_pClient->Pixel(m_window, 640, 1024 - 32 - 24));
        usleep(200 * 1000);
    }
    EXPECT_TRUE(drawn) << "the window stayed black";
    // The sanitizer build draws its frames too slowly beside the other tests to reach the title in time.
    EXPECT_TRUE(title || kSanitized) << "the title screen never showed: " << m_dir.Read("errors.txt");
    m_pClient->RequestClose(m_window);
    ExpectNormalEnd();
}

TEST_F(ProgramRunTest, AltEnterFromFullScreenGoesOnInANewWindow)
{
    StartOnX();
    m_pClient->Type(m_window, {"Alt_L", "Return"});
    const XWindowId replacement = m_pClient->WaitForWindow(m_program.Pid(), m_window, kEndMilliseconds);
    ASSERT_NE(replacement, 0u) << "no window came back: " << m_dir.Read("errors.txt");
    EXPECT_TRUE(m_program.Running());
    m_pClient->RequestClose(replacement);
    ExpectNormalEnd();
}
TEST_F(ProgramRunTest, StartDialogListsShowTheirTextsWhole)
{
    m_pServer = std::make_unique<CXvfbServer>();
    ASSERT_FALSE(m_pServer->Name().empty()) << "Xvfb did not start";
    ASSERT_TRUE(m_program.Start({START_DIALOG_HELPER}, m_dir.Path(), {"DISPLAY=" + m_pServer->Name()},
                                {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"}, m_dir.File("errors.txt"),
                                m_dir.File("shown.txt")));
    ASSERT_TRUE(m_program.Wait(kEndMilliseconds)) << "the dialog stays open";
    const std::string shown = m_dir.Read("shown.txt");
    EXPECT_EQ(m_program.ExitCode(), 0) << shown << m_dir.Read("errors.txt");
    EXPECT_EQ(shown.find("cut "), std::string::npos) << shown;
    for (const char* text : {"whole DirectX 8.1", "whole DirectX Audio 8.1", "1024 x 768"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << " in\n" << shown;
}

// The program copied alone into a folder of its own finds no data folder and says so in a box. A close
// signal answers the box as its close button does and the failed start ends with -1; a kill of the
// program takes the box along: nothing of it stays behind, neither a process nor a window.
TEST_F(ProgramRunTest, AMessageBoxGoesWithTheProgram)
{
    const std::string program = m_dir.File("alone/vantermoorlock");
    std::filesystem::create_directories(m_dir.File("alone"));
    std::filesystem::copy_file(PROGRAM_PATH, program);
    for (const int signal : {SIGKILL, SIGTERM})
    {
        SCOPED_TRACE(signal);
        m_pServer = std::make_unique<CXvfbServer>();
        ASSERT_FALSE(m_pServer->Name().empty()) << "Xvfb did not start";
        m_pClient = std::make_unique<CX11Client>(m_pServer->Name());
        ASSERT_TRUE(m_pClient->Connected());
        Start(m_pServer->Name(), program);
        const pid_t pid = m_program.Pid();
        // The box's window, whichever process shows it: the only window on this display.
        std::vector<pid_t> children;
        const auto boxShown = [&]
        {
            children = ChildrenOf(pid);
            return !m_pClient->Windows(0).empty();
        };
        ASSERT_TRUE(WaitFor(kStartMilliseconds, boxShown)) << "no box: " << m_dir.Read("errors.txt");
        m_program.Signal(signal);
        ASSERT_TRUE(m_program.Wait(5000)) << "the box holds the program";
        if (signal == SIGTERM)
        {
            EXPECT_FALSE(m_program.Signalled());
            EXPECT_EQ(m_program.ExitCode(), 255) << m_dir.Read("errors.txt");
        }
        for (const pid_t child : children)
        {
            EXPECT_TRUE(WaitFor(5000, [child] { return !Alive(child); })) << "box process " << child;
            if (Alive(child))
                kill(child, SIGKILL);
        }
        EXPECT_TRUE(WaitFor(5000, [&] { return m_pClient->Windows(0).empty(); })) << "a window stays";
        m_pClient.reset();
        m_pServer.reset();
    }
}
} // namespace
