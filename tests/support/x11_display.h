#pragma once
// An X server of the test's own (Xvfb) and a client of it that finds the program's windows and plays
// the user: the window manager's close request and keys typed through the XTEST extension.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CXvfbServer
{
public:
    // Starts Xvfb on a free display with a screen of the size given ("1280x1024"); Name() is empty when
    // it failed.
    explicit CXvfbServer(const std::string& screenSize = "1280x1024");
    // Stops the server, which then removes its socket and lock file.
    ~CXvfbServer();
    CXvfbServer(const CXvfbServer&) = delete;
    CXvfbServer& operator=(const CXvfbServer&) = delete;
    const std::string& Name() const { return m_szName; }

private:
    CChildProcess m_server;
    std::string m_szName;
};

// Xlib's window id and display, without Xlib's macros in the tests.
typedef unsigned long XWindowId;
struct _XDisplay;

class CX11Client
{
public:
    explicit CX11Client(const std::string& display);
    ~CX11Client();
    CX11Client(const CX11Client&) = delete;
    CX11Client& operator=(const CX11Client&) = delete;

    bool Connected() const { return m_pDisplay != nullptr; }
    // The mapped top-level windows of the process (inside a window manager's frames too); process 0: of
    // every process, also of those that do not name theirs.
    std::vector<XWindowId> Windows(pid_t process);
    // A mapped window of the process other than the one given, waited for up to the time given (0 when
    // none).
    XWindowId WaitForWindow(pid_t process, XWindowId other, int milliseconds);
    bool Size(XWindowId window, int* width, int* height);
    // The colour 0xRRGGBB of the window's pixel as the server shows it, or -1 when it cannot be read.
    long Pixel(XWindowId window, int x, int y);
    // True once a window manager runs on the display, waited for up to the time given.
    bool WaitForWindowManager(int milliseconds);
    // The window's top-left corner on the screen.
    bool Position(XWindowId window, int* x, int* y);
    // The screen as the server shows it: rows top first, 3 bytes R, G, B a pixel; false when unread.
    bool Screen(int* width, int* height, std::vector<std::string>* rows);
    // The pointer moved to the screen point and the left button pressed and released there (XTEST).
    void Click(int x, int y);
    // WM_DELETE_WINDOW, as a window manager sends it for the close box.
    void RequestClose(XWindowId window);
    // Gives the window the keyboard focus and presses the keys (X key names: "Alt_L", "F4") in order,
    // then releases them backwards.
    void Type(XWindowId window, const std::vector<std::string>& keys);
    // A window of the client's own over the whole screen, shown and given the keyboard focus, as another
    // program that the user turned to.
    XWindowId Cover();
    // A window of the client's own at the screen place given, shown above the others and kept out of the
    // window manager's hands; the focus stays where it is.
    XWindowId Overlay(int x, int y, int width, int height);
    // Removes a window of the client's own: what it covered is exposed.
    void Remove(XWindowId window);
    // Gives the window the keyboard focus, as the user clicking into it.
    void SetFocus(XWindowId window);
    // Counts from now on the pictures put over the whole of the window (a GL swap puts one for each
    // frame; the server's own repaint of an exposed part does not count); false without the DAMAGE
    // extension.
    bool CountFrames(XWindowId window);
    // The frames counted so far.
    int FramesCounted();
    // Whether the window is mapped and viewable (not iconified or hidden).
    bool Viewable(XWindowId window);
    // Whether the window manager has iconified the window (WM_STATE IconicState).
    bool Iconic(XWindowId window);
    // Asks the window manager to bring the window up and give it the focus, as the user picking it in a
    // task bar (_NET_ACTIVE_WINDOW).
    void Activate(XWindowId window);
    // Whether the window is above every other mapped top-level window.
    bool OnTop(XWindowId window);
    // The window that has the keyboard focus (0: none).
    XWindowId Focus();

private:
    _XDisplay* m_pDisplay = nullptr;
    unsigned long m_nDamage = 0;
    int m_nDamageEvent = 0;
    int m_nFrames = 0;
};

// Starts an X server of the test's own and connects a client to it; a failure says which one failed.
::testing::AssertionResult StartDisplay(std::unique_ptr<CXvfbServer>* server,
                                        std::unique_ptr<CX11Client>* client,
                                        const std::string& screenSize = "1280x1024");
