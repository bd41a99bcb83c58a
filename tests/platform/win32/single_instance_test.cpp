/*
 * Checks with real processes how a second start finds the first by its window class. The test
 * process plays the first start: it registers the class and owns the window, while a spawned
 * helper looks for the class and reports through its exit code. What the helper asks for arrives
 * as messages, which this thread must pump before the window changes can be checked. Class names
 * carry the process id, so that test runs side by side do not find each other.
 */
#include "platform/win32/utf16.h"
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace
{
std::vector<UINT> g_listSeen;

LRESULT CALLBACK Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_listSeen.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Starts the helper that plays a second start (or only looks for the class that many times).
pid_t StartHelper(const std::string& className, const std::string& probes = std::string())
{
    const std::string helper = FIND_WINDOW_HELPER;
    // The array points into helper and className, so both must live until the spawn call returns;
    // the list has to end with a null pointer.
    std::vector<char*> argv = {const_cast<char*>(helper.c_str()), const_cast<char*>(className.c_str())};
    if (!probes.empty())
        argv.push_back(const_cast<char*>(probes.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn answers 0 or an error number, never a pid. The -1 given for a failure passes
    // through WaitForHelper, which then waits for nothing.
    return posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Answers -1 when the helper did not start or was ended by a signal, a value that no exit code can
// have. Waiting also reaps the child.
int WaitForHelper(pid_t pid)
{
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs the helper that plays a second start; answers its exit code.
int RunSecondStart(const std::string& className)
{
    return WaitForHelper(StartHelper(className));
}

// Each round empties the queue, then searches the whole record, including messages noted before
// the call. The time is a count of rounds with a sleep of 1 ms, so the real wait can be longer.
bool Pump(UINT wanted, int milliseconds)
{
    for (int i = 0; i < milliseconds; ++i)
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        for (UINT seen : g_listSeen)
            if (seen == wanted)
                return true;
        Sleep(1);
    }
    return false;
}
} // namespace

TEST(SingleInstance, SecondStartFindsTheClassAndBringsTheWindowForward)
{
    const std::string className = "Kiv Adventure test " + std::to_string(getpid());
    const std::u16string wideName = Utf8ToUtf16(className.c_str());
    EXPECT_EQ(RunSecondStart(className), 1) << "nothing of the class runs yet";

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Recording;
    windowClass.lpszClassName = wideName.c_str();
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    HWND window = CreateWindowExW(0, wideName.c_str(), u"first", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                  GetDesktopWindow(), nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FindWindowW(wideName.c_str(), nullptr), window) << "the own window is found locally";
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    // Creating the window may already have recorded a WM_ACTIVATE, which would satisfy Pump
    // without any request.
    g_listSeen.clear();

    // The helper runs to its end while this thread pumps nothing, so it cannot depend on an answer
    // from the window procedure.
    EXPECT_EQ(RunSecondStart(className), 0);
    EXPECT_TRUE(Pump(WM_ACTIVATE, 2000)) << "the request arrived";
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetForegroundWindow(), window);

    // Once the class is gone, a second start finds nothing.
    DestroyWindow(window);
    // A class can be unregistered only when no window of it is left, hence the destroy first.
    ASSERT_TRUE(UnregisterClassW(wideName.c_str(), nullptr));
    EXPECT_EQ(RunSecondStart(className), 1);
}

// Other starts looking for the class at the same moment never keep this process from holding it: its
// channel is open after every registration.
TEST(SingleInstance, LooksOfOtherStartsNeverBlockTheClaim)
{
    const std::string className = "kivrace" + std::to_string(getpid());
    const std::u16string wideName = Utf8ToUtf16(className.c_str());
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    const std::string channel = std::string(runtime) + "/win32-class-" + className + ".sock";
    std::vector<pid_t> lookers;
    for (int i = 0; i < 4; ++i)
        lookers.push_back(StartHelper(className, "20000"));
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Recording;
    windowClass.lpszClassName = wideName.c_str();
    int unclaimed = 0;
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_NE(RegisterClassW(&windowClass), 0);
        // Counted and not asserted, so a miss does not end the loop and the total shows how often
        // it happened.
        if (access(channel.c_str(), F_OK) != 0)
            ++unclaimed;
        ASSERT_TRUE(UnregisterClassW(wideName.c_str(), nullptr));
    }
    for (pid_t looker : lookers)
        EXPECT_EQ(WaitForHelper(looker), 0);
    EXPECT_EQ(unclaimed, 0);
}
