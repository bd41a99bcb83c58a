/*
 * Runs the whole program from start to end inside the test process and checks its exit code,
 * message boxes, logged lines and frame count. A test first sets the fixture's settings text,
 * module registrations or frame observer and then calls Run(), which works with them. The
 * observers are called once a frame and post or send the messages that end the run, so a test that
 * brings its own observer must also see to it that the run ends. Observers are plain functions
 * without a context argument, so what they find comes back through globals.
 */
#include "app/frame_loop.h"
#include "app/main_window.h"
#include "app/select_platform.h"
#include "app/startup.h"
#include "core/module_registry.h"
#include "core/world.h"
#include "platform/win32/utf16.h"
#include "platform/win32/windows.h"
#include "tests/app/startup_run_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace
{
const std::u16string kLoadError = u"An error occurred while loading.\n\nThe application will now exit.";

RECT g_clientRect;

// The size has to be read during a frame, while the window still exists; once Run() has returned
// there is none to ask. Handing on to CloseAfterFrames then brings the run to its end.
void RecordClientSize(CWorld* world, HWND window)
{
    GetClientRect(window, &g_clientRect);
    CloseAfterFrames(world, window);
}

TEST_F(StartupRunTest, RunsHeadlessUntilTheWindowIsClosed)
{
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(g_frames, 3);
    EXPECT_EQ(g_beginFrames, 3u);

    // Every line of the start and the end is handed on with logging off, in the start's order.
    const std::vector<std::u16string> expected = {
        u"# STARTED...\n",
        u"# RES__PACKER build : \"Data_full_Win32\\Vantermoorlock_full_Win32.pak\"\n",
        u"# CHiddenObjectsWorld::Load - CManagedWorld::Load\n",
        u"# CHiddenObjectsWorld::Load - LoadSoundsManager\n",
        u"# CHiddenObjectsWorld::Load - LoadWorld\n",
        u"# CHiddenObjectsWorld::LoadWorld - LoadExternalParam\n",
        u"# ENDED.\n"};
    const std::vector<std::u16string> lines = Lines();
    // A match in order, with gaps: at moves on only when a line equals the expected one it stands
    // on, so other lines may lie between. If it stops at 2, the third expected line is missing or
    // came before the second.
    size_t at = 0;
    for (const std::u16string& line : lines)
        if (at < expected.size() && line == expected[at])
            ++at;
    EXPECT_EQ(at, expected.size()) << "missing or out of order: " << (at < expected.size() ? at : 0);
    ASSERT_FALSE(lines.empty());
    // The loop above lets extra lines in anywhere, so the two ends are checked apart: nothing may
    // be logged before the start line or after the end line.
    EXPECT_EQ(lines.front(), expected.front());
    EXPECT_EQ(lines.back(), expected.back());
    for (const LoggedLine& line : g_lines)
        EXPECT_EQ(line.m_bEnabled, 0);
}

TEST_F(StartupRunTest, TimerModeRunsFramesOnTheWindowTimer)
{
    // A FRAME_TIMER above zero chooses the window timer. 30 frames a second give a period of 33
    // ms, by the rule that the FrameTimerPeriod test checks.
    m_engineSettings = "[WORLD]\r\nFRAME_TIMER = 30\r\nFULLSCREEN = 0\r\n";
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_frames, 3);
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(StartupRunTest, MissingArchiveNamesTheFileInTheErrorBox)
{
    std::remove("Data_full_Win32/Vantermoorlock_full_Win32.pak");
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].m_szCaption, u"Error (v2,061)");
    EXPECT_EQ(g_boxes[0].m_szText,
              kLoadError + u"\n\n(Missing file: Data_full_Win32\\Vantermoorlock_full_Win32.pak)");
    EXPECT_EQ(g_boxes[0].m_nType, static_cast<UINT>(MB_ICONHAND | MB_SETFOREGROUND));
    // The failure comes before the first frame, and the way out after it does not log the line of
    // a normal end.
    EXPECT_EQ(g_frames, 0);
    EXPECT_FALSE(Logged(u"# ENDED.\n"));
}

TEST_F(StartupRunTest, EmptyApplicationNameWarnsBeforeAnythingStarts)
{
    // The entry is present but empty. The run stops before its first log line, so the box is the
    // only trace; it has the warning's caption, text and icon, yet the exit code is -1 as for an
    // error.
    m_gameSettings = "[PATH]\r\nAPP_NAME = \r\n";
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].m_szCaption, u"Warning (v2,061)");
    EXPECT_EQ(g_boxes[0].m_szText, u"The Data path is unreachable.\n\nThe application will now exit.");
    EXPECT_EQ(g_boxes[0].m_nType, static_cast<UINT>(MB_ICONEXCLAMATION | MB_SETFOREGROUND));
    EXPECT_FALSE(Logged(u"# STARTED...\n"));
}

struct StartFailure
{
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* m_szName;
    // Spoils one thing before Run(). It gets the base fixture because StartFailureTest is declared
    // further down; a case that needs the setters casts the pointer back.
    std::function<void(StartupRunTest*)> m_pfnPrepare;
    std::u16string m_szLogged;     // a line that the failure logs, or empty
    std::u16string m_szError = {}; // the world's error text the box adds, or empty
};

class StartFailureTest : public StartupRunTest, public ::testing::WithParamInterface<StartFailure>
{
public:
    // The prepare functions are lambdas outside the class, so they change the fixture's settings
    // through these public setters.
    void SetRegistrations(std::vector<ModuleRegistration> registrations) { m_registrations = registrations; }
    void SetEngineSettings(const std::string& text) { m_engineSettings = text; }
};

TEST_P(StartFailureTest, EndsWithThePlainErrorBox)
{
    GetParam().m_pfnPrepare(this);
    EXPECT_EQ(Run(), -1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].m_szCaption, u"Error (v2,061)");
    EXPECT_EQ(g_boxes[0].m_szText, GetParam().m_szError.empty()
                                       ? kLoadError
                                       : kLoadError + u"\n\n(" + GetParam().m_szError + u")");
    EXPECT_EQ(g_frames, 0);
    if (!GetParam().m_szLogged.empty())
    {
        EXPECT_TRUE(Logged(GetParam().m_szLogged));
    }
    // Nothing of the failed run is left: the next run starts and ends normally.
    g_boxes.clear();
    // Undoes everything that the cases below spoil: registrations, settings, dialog driver and
    // deleted archives. A new case that spoils something else needs its undo here too, or the
    // second run fails for the old reason.
    SetRegistrations({RegisterRecordingRenderer});
    SetEngineSettings("");
    SetDialogDriver(nullptr);
    std::filesystem::copy(
        std::filesystem::path(TEST_BINARY_DIR) / "game" / "Data_full_Win32", "Data_full_Win32",
        std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    // The failed run may leave messages in this thread's queue, and a left WM_QUIT would end the
    // second run at once. They are removed one by one without being dispatched, until the queue is
    // empty.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
    }
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Start, StartFailureTest,
    ::testing::Values(
        StartFailure{
            "NoRendererWithTheChosenId",
            [](StartupRunTest* t) {
                static_cast<StartFailureTest*>(t)->SetRegistrations({RegisterAudioDX81, RegisterNetworkOS});
            },
            u"# ValidPlatform AUDIO failed! (\"Data_full_Win32\\\", \"DirectX Audio 8.1\")\n"},
        StartFailure{"DialogExited",
                     [](StartupRunTest* t)
                     {
                         static_cast<StartFailureTest*>(t)->SetEngineSettings(
                             "[WORLD]\r\nASK_ME_ON_START = 1\r\n");
                         // Presses the exit button by message, so the dialog ends without a user.
                         SetDialogDriver([](HWND dialog)
                                         { SendDlgItemMessageW(dialog, IDC_PLATFORM_EXIT, BM_CLICK, 0, 0); });
                     },
                     u"# SelectPlatform failed! \"Data_full_Win32\\\"\n"},
        StartFailure{"WorldLoadWithoutExternalArchive",
                     [](StartupRunTest*)
                     { std::remove("Data_full_Win32/Vantermoorlock_external_Win32.pak"); },
                     u"# CHiddenObjectsWorld::LoadWorld - LoadExternalParam\n",
                     u"Missing file: Data_full_Win32\\Vantermoorlock_external_Win32.pak"}),
    [](const ::testing::TestParamInfo<StartFailure>& info) { return info.param.m_szName; });

TEST_F(StartupRunTest, LowScreenShrinksTheWindowToFourFifthsOfItsHeight)
{
    SetScreenSizeOverride(1280, 700);
    m_observer = RecordClientSize;
    // Cleared so that a size from an earlier run cannot pass for this one's.
    g_clientRect = {};
    EXPECT_EQ(Run(), 0);
    // Four fifths of 700 are 560 for the height. The width follows at 4 to 3: 560 * 4 / 3 =
    // 746.67, cut to 746.
    EXPECT_EQ(g_clientRect.right - g_clientRect.left, 746);
    EXPECT_EQ(g_clientRect.bottom - g_clientRect.top, 560);
}

struct Ending
{
    const char* m_szName;
    void (*m_pfnEnd)(HWND window);
};

// The observer is given only the world and the window, so the ending under test reaches it through
// this global, which must be set before Run().
void (*g_pfnEnding)(HWND window) = nullptr;

// Acts on the third frame alone but goes on counting, so a final count of 3 also proves that no
// frame ran after the window was told to go.
void EndAfterFrames(CWorld*, HWND window)
{
    ++g_frames;
    if (g_frames == 3)
        g_pfnEnding(window);
}

class EndingTest : public StartupRunTest, public ::testing::WithParamInterface<Ending>
{
};

// However the window goes, the program shuts down in order: exit code 0 and no box.
TEST_P(EndingTest, ShutsDownNormally)
{
    g_pfnEnding = GetParam().m_pfnEnd;
    m_observer = EndAfterFrames;
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : Utf16ToUtf8(g_boxes[0].m_szText.c_str()));
    EXPECT_EQ(g_frames, 3);
    EXPECT_TRUE(Logged(u"# ENDED.\n"));
}

// A posted close waits until the message loop fetches it, while a sent one runs the window
// procedure at once, in the middle of a frame. The key messages carry a repeat count of 1 and the
// bit that says Alt is held.
INSTANTIATE_TEST_SUITE_P(
    Close, EndingTest,
    ::testing::Values(
        Ending{"PostedClose", [](HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }},
        Ending{"SentClose", [](HWND window) { SendMessageW(window, WM_CLOSE, 0, 0); }},
        Ending{"AltF4", [](HWND window)
               { PostMessageW(window, WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(1u | KEYDATA_ALT_DOWN)); }},
        // The re-made window cannot be created: the handle is gone when shut-down comes.
        Ending{"FailedRecreation",
               [](HWND window)
               {
                   // Taking the world away first is what makes the creation fail when Alt+Enter
                   // asks for a new window.
                   SetMainWindowWorld(nullptr);
                   PostMessageW(window, WM_SYSKEYDOWN, VK_RETURN, static_cast<LPARAM>(1u | KEYDATA_ALT_DOWN));
                   // Queued after the press, so that the key does not stay down for a later run in
                   // this process.
                   PostMessageW(window, WM_SYSKEYUP, VK_RETURN, 0);
               }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return info.param.m_szName; });

HWND g_firstWindow = nullptr;
HWND g_lastWindow = nullptr;
// These two start at the values that the test must not find, so a run that never reaches frame 8
// fails instead of passing on old values.
uint8_t g_bFullscreenAtEnd = 1;
uint8_t g_bFocusedAtEnd = 0;

// Frame 2 releases Enter, frame 3 presses it and frame 4 releases it again. The frames up to 8
// leave time for the new window and its focus; then the state is recorded and the run quits.
void SwitchToAWindowThenQuit(CWorld* world, HWND window)
{
    ++g_frames;
    if (g_frames == 1)
        g_firstWindow = window;
    // A release first, for a press that an earlier run in this process left unreleased; the key goes
    // up in the window that has the focus by then.
    if (g_frames == 2 || g_frames == 4)
        PostMessageW(window, WM_SYSKEYUP, VK_RETURN, static_cast<LPARAM>(1u | KEYDATA_ALT_DOWN));
    if (g_frames == 3)
        PostMessageW(window, WM_SYSKEYDOWN, VK_RETURN, static_cast<LPARAM>(1u | KEYDATA_ALT_DOWN));
    if (g_frames == 8)
    {
        g_lastWindow = window;
        g_bFullscreenAtEnd = world->m_pPrivate->m_bFullscreen;
        g_bFocusedAtEnd = world->m_pPrivate->m_bFocused;
        // A quit ends the run even when the frames were handed a window that is gone.
        PostQuitMessage(0);
    }
}

class AltEnterTest : public StartupRunTest, public ::testing::WithParamInterface<const char*>
{
};

// Idle and timer mode: frames go on in the new window, which has the focus.
TEST_P(AltEnterTest, FromFullScreenKeepsTheDirect3DGameRunningInAWindow)
{
    m_engineSettings = GetParam();
    m_registrations = {RegisterRendererDX81, RegisterAudioDX81, RegisterNetworkOS};
    m_observer = SwitchToAWindowThenQuit;
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(g_frames, 8);
    EXPECT_EQ(g_bFullscreenAtEnd, 0);
    EXPECT_EQ(g_bFocusedAtEnd, 1);
    EXPECT_NE(g_lastWindow, g_firstWindow) << "the window was made again";
}

INSTANTIATE_TEST_SUITE_P(Modes, AltEnterTest,
                         ::testing::Values("[WORLD]\r\nFRAME_TIMER = 0\r\n",
                                           "[WORLD]\r\nFRAME_TIMER = 500\r\n"));

TEST(FrameTimerPeriod, FromFramesPerSecond)
{
    struct Case
    {
        int32_t frames;
        uint32_t period;
    };
    // The period is 1000 / frames, cut to a whole number: 1000 / 60 = 16.67 gives 16. Zero and
    // negative rates answer 0, no timer. Rates above 1000 are held at 1, since 1000 / 5000 would
    // be cut to 0 and so mean no timer.
    const Case cases[] = {{30, 33}, {60, 16}, {1, 1000}, {0, 0}, {-5, 0}, {1000, 1}, {5000, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(FrameTimerPeriod(c.frames), c.period) << c.frames;
}
} // namespace
