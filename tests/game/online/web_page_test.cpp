/*
 * Checks which addresses are handed to xdg-open, how ShellExecuteExW answers, and when the game
 * opens a page that was asked for. The fixture's tests compare the argument lists held by the
 * launch capture. One test does without the capture and puts a script named xdg-open on PATH, so
 * the whole way to a started process is covered.
 */
#include "game/online/web_page.h"

#include "game/world/hidden_objects_world.h"
#include "platform/shell/shellapi.h"
#include "platform/win32/kernel.h"
#include "platform/win32/message_queue.h"
#include "tests/game/launch_capture.h"
#include "tests/support/temp_dir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
class WebPageTest : public ::testing::Test
{
protected:
    const std::vector<std::vector<std::string>>& Launches() const { return m_capture.Launches(); }

    // GoogleTest builds a new fixture object for each test, so launches are not carried over from
    // one test to the next.
    CLaunchCapture m_capture;
};
} // namespace

TEST_F(WebPageTest, OnlyHttpAndHttpsAddressesAreLaunched)
{
    // Each entry breaks one rule: another scheme or none, no host after the slashes, a blank or
    // line break inside, or a leading dash that a launcher could read as an option.
    const char16_t* refused[] = {u"",
                                 u"file:///etc/passwd",
                                 u"/usr/bin/xterm",
                                 u"steam://run/1",
                                 u"javascript:alert(1)",
                                 u"https://",
                                 u"http:///etc/passwd",
                                 u"https://example.org/a b",
                                 u"https://example.org/\nhttps://other.example",
                                 u"-https://example.org/"};
    for (const char16_t* address : refused)
        OpenWebPage(address, 0);
    EXPECT_TRUE(Launches().empty());

    // Characters with a meaning to a shell are allowed, and must arrive unchanged within a single
    // argument.
    OpenWebPage(u"https://example.org/page?a=1&b=$(x);c|d", 0);
    // The scheme is matched without regard to case, and the address is passed on as written, not
    // lowered.
    OpenWebPage(u"HTTP://example.org/", 0);
    ASSERT_EQ(Launches().size(), 2u);
    EXPECT_EQ(Launches()[0],
              (std::vector<std::string>{"xdg-open", "https://example.org/page?a=1&b=$(x);c|d"}));
    EXPECT_EQ(Launches()[1], (std::vector<std::string>{"xdg-open", "HTTP://example.org/"}));
}

TEST_F(WebPageTest, RefusalsAndLaunchesAnswerAsTheShellDoes)
{
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.lpVerb = u"open";
    info.lpFile = u"file:///etc/passwd";
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));

    info.lpFile = u"https://example.org/";
    // From here each call spoils one field and the next puts it back, so every refusal has a
    // single cause.
    info.lpVerb = u"runas";
    EXPECT_FALSE(ShellExecuteExW(&info));
    info.lpVerb = u"open";
    info.lpParameters = u"--new-window";
    EXPECT_FALSE(ShellExecuteExW(&info));
    info.lpParameters = nullptr;
    info.cbSize = 60;
    EXPECT_FALSE(ShellExecuteExW(&info));
    // A wrong structure size gives its own error, distinct from the one for a refused scheme.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(Launches().empty());

    info.cbSize = sizeof(info);
    EXPECT_TRUE(ShellExecuteExW(&info));
    // By the Win32 convention, values up to 32 in hInstApp are error codes.
    EXPECT_GT(reinterpret_cast<uintptr_t>(info.hInstApp), 32u);
    // No process handle was asked for in fMask, so there is none for the caller to close.
    EXPECT_EQ(info.hProcess, nullptr);
    EXPECT_EQ(Launches().size(), 1u);
}

TEST_F(WebPageTest, QuitEndsTheMessageLoopAfterTheLaunch)
{
    OpenWebPage(u"https://example.org/", 1);
    EXPECT_EQ(Launches().size(), 1u);
    MSG msg = {};
    // PM_REMOVE takes the quit message off the queue; left there, it would make the later check
    // for an empty queue fail.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));

    // Without quit the game keeps its loop.
    OpenWebPage(u"https://example.org/", 0);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

// The real launcher: xdg-open is found on PATH and gets the address as its one argument, no shell
// between them.
TEST(WebPageLaunchTest, XdgOpenGetsTheAddressAsOneArgument)
{
    TempDir dir;
    const std::string record = dir.File("launched.txt");
    // The script appends its argument count and first argument, so an address split in two would
    // show as 2 instead of 1.
    dir.Write("xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + record + "'\n");
    ASSERT_EQ(chmod(dir.File("xdg-open").c_str(), 0700), 0);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath != nullptr ? oldPath : "";
    // The script's folder comes first, so it is found before an installed xdg-open.
    setenv("PATH", (dir.Path() + ":" + saved).c_str(), 1);

    // The refused address goes first: if it were launched, its own line in the record would spoil
    // the comparison.
    OpenWebPage(u"file:///etc/passwd", 0);
    OpenWebPage(u"https://example.org/?q=$(touch${IFS}x)&r=`id`;s", 0);

    std::string launched;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The script runs in its own process, so its output is polled every 20 ms for up to 10
    // seconds.
    while (launched.empty() && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        launched = dir.Read("launched.txt");
    }
    setenv("PATH", saved.c_str(), 1);
    // Only the web address went, whole and unexpanded.
    EXPECT_EQ(launched, "1|https://example.org/?q=$(touch${IFS}x)&r=`id`;s\n");
}

TEST_F(WebPageTest, TheWorldOpensTheConfirmedPageOnceAndAnEmptyAddressChangesNothing)
{
    CHiddenObjectsWorld world;
    HiddenObjectsGameData* data = world.GameData();
    ASSERT_NE(data, nullptr);
    world.m_nGameState = GAME_STATE_CREDITS;

    world.RequestWebPage(u"");
    EXPECT_EQ(world.m_nPendingGameState, GAME_STATE_NONE);
    // A null address confirms the stored request; here the empty one before it must have stored
    // nothing.
    world.RequestWebPage(nullptr);
    EXPECT_TRUE(Launches().empty());

    // Asking only stores the address and heads for the main menu. The launch waits for the null
    // call.
    world.RequestWebPage(u"https://games.example.com/page");
    EXPECT_EQ(world.m_nPendingGameState, GAME_STATE_MAIN_MENU);
    EXPECT_TRUE(Launches().empty());
    world.RequestWebPage(nullptr);
    ASSERT_EQ(Launches().size(), 1u);
    EXPECT_EQ(Launches()[0].back(), "https://games.example.com/page");
    // The stored address is cleared by the launch, which is why a second confirmation opens
    // nothing.
    EXPECT_EQ(data->m_szPendingWebPage[0], 0);
    world.RequestWebPage(nullptr);
    EXPECT_EQ(Launches().size(), 1u);
}
