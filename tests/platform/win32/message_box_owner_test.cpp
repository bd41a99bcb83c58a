// A message box or a dialog shown over the program's full-screen window, on an X server with a window
// manager, and answered by a click on its button as the player would.
#include "platform/win32/user_types.h"
#include "tests/support/child_process.h"
#include "tests/support/screen_png.h"
#include "tests/support/test_output.h"
#include "tests/support/x11_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

struct BoxCase
{
    const char* m_szName;
    // The helper's argument: a box owned by the full-screen window or not, or an owned dialog.
    const char* m_szMode;
    bool m_bOwned;
    // The button spans the bottom of a box, and fills the dialog.
    bool m_bButtonFills;
};

void PrintTo(const BoxCase& boxCase, std::ostream* out)
{
    *out << boxCase.m_szName;
}

// The child of the root window that holds the window (the window manager's frame, or the window itself).
Window FrameOf(Display* display, Window window)
{
    for (;;)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
}

// The place of the window's frame among the root's children, bottom first; -1 when not there.
int StackingPlace(Display* display, Window window)
{
    const Window frame = FrameOf(display, window);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (frame == 0 || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return -1;
    int place = -1;
    for (unsigned int i = 0; i < count; ++i)
        if (children[i] == frame)
            place = static_cast<int>(i);
    if (children != nullptr)
        XFree(children);
    return place;
}

class MessageBoxOwnerTest : public ::testing::TestWithParam<BoxCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartDisplay(&m_pServer, &m_pClient,
                                 std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)));
        // evilwm refuses to start without a core font: "fixed" comes with xfonts-base.
        ASSERT_TRUE(m_manager.Start({"evilwm", "-fn", "fixed"}, "/", {"DISPLAY=" + m_pServer->Name()}, {},
                                    "/dev/null"));
        ASSERT_TRUE(m_pClient->WaitForWindowManager(20000)) << "the window manager did not start";
        m_pDisplay = XOpenDisplay(m_pServer->Name().c_str());
        ASSERT_NE(m_pDisplay, nullptr);
    }

    void TearDown() override
    {
        if (m_helper.Running())
        {
            m_helper.Signal(SIGKILL);
            m_helper.Wait(10000);
        }
        if (m_pDisplay != nullptr)
            XCloseDisplay(m_pDisplay);
        if (m_manager.Running())
        {
            m_manager.Signal(SIGTERM);
            m_manager.Wait(10000);
        }
    }

    // The helper's window that covers the screen, waited for (0 when it does not come).
    XWindowId FullScreenWindow()
    {
        XWindowId found = 0;
        WaitFor(20000,
                [&]
                {
                    for (XWindowId window : m_pClient->Windows(m_helper.Pid()))
                    {
                        int width = 0, height = 0;
                        if (m_pClient->Size(window, &width, &height) && width == kScreenWidth &&
                            height == kScreenHeight)
                            found = window;
                    }
                    return found != 0;
                });
        return found;
    }

    Window TransientFor(Window window)
    {
        Window owner = 0;
        return XGetTransientForHint(m_pDisplay, window, &owner) ? owner : 0;
    }

    void SaveScreen(const std::string& name)
    {
        EXPECT_TRUE(SaveScreenPng(*m_pClient, TestOutputFolder("message_box") + name + ".png"));
    }

    std::unique_ptr<CXvfbServer> m_pServer;
    std::unique_ptr<CX11Client> m_pClient;
    CChildProcess m_manager;
    CChildProcess m_helper;
    Display* m_pDisplay = nullptr;
};

TEST_P(MessageBoxOwnerTest, StandsOverTheFullScreenWindowAndTakesTheClick)
{
    const BoxCase& boxCase = GetParam();
    ASSERT_TRUE(m_helper.Start({MESSAGE_BOX_HELPER, boxCase.m_szMode}, "/",
                               {"DISPLAY=" + m_pServer->Name(), "SDL_VIDEODRIVER=x11", "GDK_BACKEND=x11"},
                               {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "DISPLAY", "GDK_BACKEND"},
                               TestOutputFolder("message_box") + boxCase.m_szName + ".log"));
    const XWindowId owner = FullScreenWindow();
    ASSERT_NE(owner, 0u) << "the window did not cover the screen";
    const XWindowId box = m_pClient->WaitForWindow(m_helper.Pid(), owner, 20000);
    ASSERT_NE(box, 0u) << "no box came";

    EXPECT_EQ(TransientFor(box), boxCase.m_bOwned ? owner : 0u);
    // Above the full-screen window, once the window manager has placed it.
    EXPECT_TRUE(
        WaitFor(5000, [&] { return StackingPlace(m_pDisplay, box) > StackingPlace(m_pDisplay, owner); }))
        << "the box is below the full-screen window";
    // The keyboard goes to the box.
    EXPECT_TRUE(WaitFor(5000, [&] { return m_pClient->Focus() == box; }))
        << "the focus is on " << m_pClient->Focus() << ", not on the box " << box;
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(m_pClient->Position(box, &x, &y));
    ASSERT_TRUE(m_pClient->Size(box, &width, &height));
    // Drawn: GTK's light background at its top.
    EXPECT_TRUE(WaitFor(5000,
                        [&]
                        {
                            const long pixel = m_pClient->Pixel(box, width / 2, 4);
                            return pixel >= 0 && (pixel >> 16) > 0xC0 && ((pixel >> 8) & 0xFF) > 0xC0 &&
                                   (pixel & 0xFF) > 0xC0;
                        }));
    SaveScreen(boxCase.m_szName);

    m_pClient->Click(x + width / 2, boxCase.m_bButtonFills ? y + height / 2 : y + height - 16);
    ASSERT_TRUE(m_helper.Wait(10000)) << "the click did not answer";
    ASSERT_TRUE(m_helper.Exited());
    EXPECT_EQ(m_helper.ExitCode(), IDOK);
}

INSTANTIATE_TEST_SUITE_P(Owners, MessageBoxOwnerTest,
                         ::testing::Values(BoxCase{"Owned", "owned", true, false},
                                           BoxCase{"Unowned", "unowned", false, false},
                                           BoxCase{"OwnedDialog", "dialog", true, true}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.m_szName; });
} // namespace
