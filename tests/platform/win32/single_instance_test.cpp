#include "platform/win32/utf16.h"
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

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

// Runs the helper that plays a second start; answers its exit code.
int RunSecondStart(const std::string& className)
{
    const std::string helper = FIND_WINDOW_HELPER;
    char* argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>(className.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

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
    g_listSeen.clear();

    EXPECT_EQ(RunSecondStart(className), 0);
    EXPECT_TRUE(Pump(WM_ACTIVATE, 2000)) << "the request arrived";
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetForegroundWindow(), window);

    // Once the class is gone, a second start finds nothing.
    DestroyWindow(window);
    ASSERT_TRUE(UnregisterClassW(wideName.c_str(), nullptr));
    EXPECT_EQ(RunSecondStart(className), 1);
}
