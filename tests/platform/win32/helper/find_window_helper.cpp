// Plays the second start of a program: finds the first one's window by its
// class and asks it to come forward. Exit code 0 when found and asked, 1 when
// no window of the class exists, 2 when the request failed. With a count
// after the class name it only looks for the class that many times (exit 0).
#include "platform/win32/utf16.h"
#include "platform/win32/windows.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 3;
    const std::u16string className = Utf8ToUtf16(argv[1]);
    if (argc == 3)
    {
        for (int i = atoi(argv[2]); i > 0; --i)
            FindWindowW(className.c_str(), nullptr);
        return 0;
    }
    HWND window = FindWindowW(className.c_str(), nullptr);
    if (window == nullptr)
        return 1;
    if (!SetForegroundWindow(window))
        return 2;
    ShowWindow(window, SW_SHOW);
    return 0;
}
