// The whole program on an X server of the test's own whose screen is not the game's size, played through
// the X server's pointer and keys: full screen shows the whole picture scaled to fit with black bars,
// and clicks land on what is drawn, in full screen, in a window and in full screen again.
#include "core/world_private.h"
#include "game/menus/menus.h"
#include "game/widgets/dialog_code.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/window.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/child_process.h"
#include "tests/support/game_driver.h"
#include "tests/support/screen_png.h"
#include "tests/support/test_output.h"
#include "tests/support/x11_display.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kGameWidth = 1024;
constexpr int kGameHeight = 768;
constexpr uint32_t kOptions = 7;
// The options page's display item: "Window" in full screen, "Full screen" in a window.
constexpr uint32_t kToWindow = 0x2D;
constexpr uint32_t kToFullScreen = 0x2E;
constexpr int kFrameLimit = 300;

struct Screen
{
    const char* m_szName;
    bool m_bOpenGL;
    // A small window manager runs on the display.
    bool m_bWindowManager;
    int m_nWidth;
    int m_nHeight;
    // Where the 1024x768 picture shows, worked out by hand.
    int m_nX, m_nY, m_nPictureWidth, m_nPictureHeight;
};

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.m_szName;
}

class FullScreenRun : public ::testing::TestWithParam<Screen>
{
protected:
    void SetUp() override
    {
        const Screen& screen = GetParam();
        m_pServer = std::make_unique<CXvfbServer>(std::to_string(screen.m_nWidth) + "x" +
                                                  std::to_string(screen.m_nHeight));
        ASSERT_FALSE(m_pServer->Name().empty()) << "Xvfb did not start";
        m_pClient = std::make_unique<CX11Client>(m_pServer->Name());
        ASSERT_TRUE(m_pClient->Connected());
        if (screen.m_bWindowManager)
        {
            ASSERT_TRUE(
                m_manager.Start(WindowManager(), "/", {"DISPLAY=" + m_pServer->Name()}, {}, "/dev/null"));
            ASSERT_TRUE(m_pClient->WaitForWindowManager(20000)) << "the window manager did not start";
        }
        // The program's SDL takes this server (each test runs in a process of its own).
        setenv("DISPLAY", m_pServer->Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        m_pDriver = std::make_unique<CGameDriver>();
        m_pDriver->m_bOpenGL = screen.m_bOpenGL;
        m_pDriver->m_szEngineSettings = "[WORLD]\r\nFULLSCREEN = 1\r\n";
        ASSERT_TRUE(m_pDriver->Start());
        ASSERT_TRUE(m_pDriver->RunToMainMenu());
        ASSERT_TRUE(m_pDriver->RunUntilFaded(100));
    }

    void TearDown() override
    {
        if (m_pDriver != nullptr && m_pDriver->Running())
        {
            EXPECT_EQ(m_pDriver->Quit(), 0);
        }
        m_pDriver.reset();
        if (m_manager.Running())
        {
            m_manager.Signal(SIGTERM);
            m_manager.Wait(10000);
        }
    }

    // evilwm refuses to start without a core font: "fixed" comes with xfonts-base.
    virtual std::vector<std::string> WindowManager() const { return {"evilwm", "-fn", "fixed"}; }

    bool FullScreen()
    {
        bool fullScreen = false;
        m_pDriver->Do([&](CHiddenObjectsWorld* world)
                      { fullScreen = world->m_pPrivate->m_bFullscreen != 0; });
        return fullScreen;
    }

    // The program's window once it has the size given (frames run meanwhile), else 0.
    XWindowId WindowOfSize(int width, int height)
    {
        for (int frame = 0; frame < kFrameLimit; ++frame)
        {
            for (XWindowId window : m_pClient->Windows(getpid()))
            {
                int w = 0, h = 0;
                if (m_pClient->Size(window, &w, &h) && w == width && h == height)
                    return window;
            }
            if (!m_pDriver->RunFrames(1))
                return 0;
        }
        return 0;
    }

    // The screen point of a shown menu container, through the place the picture shows at.
    bool ScreenPlace(uint32_t id, int* x, int* y)
    {
        float px = 0.0f, py = 0.0f;
        if (!MenuContainerPlace(*m_pDriver, id, &px, &py))
            return false;
        *x = m_nPlaceX + static_cast<int>(px * m_nPlaceWidth / kGameWidth);
        *y = m_nPlaceY + static_cast<int>(py * m_nPlaceHeight / kGameHeight);
        return true;
    }

    // A click of the X server's pointer on the container, then frames until the page is the one given.
    void ClickOn(uint32_t id, MenuPage page)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(ScreenPlace(id, &x, &y)) << "no container " << id;
        m_pClient->Click(x, y);
        for (int frame = 0; frame < kFrameLimit && CurrentMenuPage(*m_pDriver) != page; ++frame)
            ASSERT_TRUE(m_pDriver->RunFrames(1));
        ASSERT_EQ(CurrentMenuPage(*m_pDriver), page) << "the click at " << x << ", " << y << " on " << id;
        ASSERT_TRUE(m_pDriver->RunUntilFaded(100));
    }

    // The screen shows the last frame at the place expected and black around it; saved as a picture.
    void ExpectShown(const std::string& name)
    {
        ASSERT_TRUE(m_pDriver->RunFrames(2));
        const CGameDriver::Frame frame = m_pDriver->ReadFrame();
        ASSERT_EQ(frame.width, kGameWidth);
        ASSERT_EQ(frame.height, kGameHeight);
        const std::string path = TestOutputFolder("full_screen") + GetParam().m_szName + "_" + name + ".png";
        EXPECT_TRUE(SaveScreenPng(*m_pClient, path));
        int width = 0, height = 0;
        std::vector<std::string> rows;
        ASSERT_TRUE(m_pClient->Screen(&width, &height, &rows));

        const auto channel = [](const std::string& row, int x, int c)
        { return static_cast<int>(static_cast<unsigned char>(row[static_cast<size_t>(x) * 3 + c])); };
        // A grid over the picture: each point as the frame has it, allowing for the filtering.
        int matching = 0, points = 0;
        for (int gy = 1; gy < 16; ++gy)
            for (int gx = 1; gx < 16; ++gx, ++points)
            {
                const int fx = gx * kGameWidth / 16, fy = gy * kGameHeight / 16;
                const int sx = m_nPlaceX + (2 * fx + 1) * m_nPlaceWidth / (2 * kGameWidth);
                const int sy = m_nPlaceY + (2 * fy + 1) * m_nPlaceHeight / (2 * kGameHeight);
                int off = 0;
                for (int c = 0; c < 3; ++c)
                    off = std::max(off, std::abs(channel(rows[sy], sx, c) - channel(frame.rows[fy], fx, c)));
                matching += off <= 48 ? 1 : 0;
            }
        EXPECT_GE(matching, points * 9 / 10)
            << name << ": the screen does not show the frame there, " << path;
        // In full screen the bars around the picture are black.
        const bool full = FullScreen();
        if (!full)
            return;
        if (m_nPlaceX > 0)
        {
            for (int y = 0; y < height; y += height / 8)
                EXPECT_EQ(rows[y].substr(0, 3 * m_nPlaceX), std::string(3 * m_nPlaceX, '\0')) << name << y;
        }
        if (m_nPlaceY > 0)
        {
            for (int y : {0, m_nPlaceY - 1, m_nPlaceY + m_nPlaceHeight, height - 1})
                EXPECT_EQ(rows[y], std::string(rows[y].size(), '\0')) << name << " row " << y;
        }
    }

    void PlaceFullScreen()
    {
        const Screen& screen = GetParam();
        m_nPlaceX = screen.m_nX;
        m_nPlaceY = screen.m_nY;
        m_nPlaceWidth = screen.m_nPictureWidth;
        m_nPlaceHeight = screen.m_nPictureHeight;
    }

    std::unique_ptr<CXvfbServer> m_pServer;
    CChildProcess m_manager;
    std::unique_ptr<CX11Client> m_pClient;
    std::unique_ptr<CGameDriver> m_pDriver;
    int m_nPlaceX = 0, m_nPlaceY = 0, m_nPlaceWidth = kGameWidth, m_nPlaceHeight = kGameHeight;
};

TEST_P(FullScreenRun, ShowsTheWholePictureAndTakesClicksInEveryMode)
{
    const Screen& screen = GetParam();
    ASSERT_TRUE(FullScreen());
    XWindowId window = WindowOfSize(screen.m_nWidth, screen.m_nHeight);
    ASSERT_NE(window, 0u) << "the window does not cover the screen";
    PlaceFullScreen();
    ExpectShown("1_main_full_screen");
    ClickOn(kOptions, MENU_PAGE_OPTIONS);
    int x = 0, y = 0;
    ASSERT_TRUE(ScreenPlace(kToWindow, &x, &y)) << "full screen offers no window";
    ExpectShown("2_options_full_screen");

    // The options' item: a window of the game's size, shown 1:1 where it is.
    ClickOn(kToWindow, MENU_PAGE_OPTIONS);
    window = WindowOfSize(kGameWidth, kGameHeight);
    ASSERT_NE(window, 0u) << "no window of the game's size";
    EXPECT_FALSE(FullScreen());
    ASSERT_TRUE(m_pClient->Position(window, &m_nPlaceX, &m_nPlaceY));
    m_nPlaceWidth = kGameWidth;
    m_nPlaceHeight = kGameHeight;
    EXPECT_TRUE(ScreenPlace(kToFullScreen, &x, &y)) << "a window offers no full screen";
    ExpectShown("3_options_window");
    ClickOn(DIALOG_CODE_CLOSE_EX, MENU_PAGE_MAIN);
    ClickOn(kOptions, MENU_PAGE_OPTIONS);

    // Alt+Enter on the options page: full screen again, and the page's item follows.
    m_pClient->Type(window, {"Alt_L", "Return"});
    for (int frame = 0; frame < kFrameLimit && !FullScreen(); ++frame)
        ASSERT_TRUE(m_pDriver->RunFrames(1));
    ASSERT_TRUE(FullScreen());
    ASSERT_NE(WindowOfSize(screen.m_nWidth, screen.m_nHeight), 0u) << "full screen came not back";
    PlaceFullScreen();
    ASSERT_TRUE(m_pDriver->RunFrames(2));
    EXPECT_TRUE(ScreenPlace(kToWindow, &x, &y)) << "the item still offers full screen";
    ExpectShown("4_options_full_screen_again");
    ClickOn(DIALOG_CODE_CLOSE_EX, MENU_PAGE_MAIN);
    ClickOn(kOptions, MENU_PAGE_OPTIONS);
}

// Under a window manager another program comes over the game in full screen and goes again: paused by
// the focus, the game keeps covering the screen with its picture (evilwm does not iconify), never a window
// of its own size in a corner; with the focus back it shows the whole picture scaled, and its options' window
// item then puts the window in the middle of the screen.
class FocusLossRun : public FullScreenRun
{
protected:
    // Frames until the game has the focus or not, as asked.
    bool FocusedBecomes(bool focused)
    {
        for (int frame = 0; frame < kFrameLimit; ++frame)
        {
            bool now = !focused;
            m_pDriver->Do([&now](CHiddenObjectsWorld* world) { now = world->m_pPrivate->m_bFocused != 0; });
            if (now == focused)
                return true;
            if (!m_pDriver->RunFrames(1))
                return false;
        }
        return false;
    }
};

TEST_P(FocusLossRun, KeepsFullScreenBehindAnotherProgramAndCentresItsWindow)
{
    const Screen& screen = GetParam();
    const XWindowId window = WindowOfSize(screen.m_nWidth, screen.m_nHeight);
    ASSERT_NE(window, 0u) << "the window does not cover the screen";
    PlaceFullScreen();
    ExpectShown("focus_1_before");

    const XWindowId cover = m_pClient->Cover();
    // The window manager may hand the focus back to the full-screen window: the player turns to the
    // other program again.
    for (int i = 0; i < 5 && m_pClient->Focus() != cover; ++i)
    {
        ASSERT_TRUE(m_pDriver->RunFrames(5));
        m_pClient->Type(cover, {});
    }
    ASSERT_TRUE(FocusedBecomes(false))
        << "the game did not see the focus go; focus " << m_pClient->Focus() << " cover " << cover << " game "
        << window << " on top " << m_pClient->OnTop(cover);
    ASSERT_TRUE(m_pDriver->RunFrames(10));
    EXPECT_TRUE(FullScreen());
    const bool shown = m_pClient->Viewable(window);
    if (shown)
    {
        int width = 0, height = 0, x = -1, y = -1;
        ASSERT_TRUE(m_pClient->Size(window, &width, &height));
        ASSERT_TRUE(m_pClient->Position(window, &x, &y));
        EXPECT_EQ(width, screen.m_nWidth);
        EXPECT_EQ(height, screen.m_nHeight);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    // The other program gone: the paused game's picture is there as it was.
    m_pClient->Remove(cover);
    if (shown)
    {
        // The uncovered window is drawn again once the X server has exposed it.
        const auto covered = [this]
        {
            int width = 0, height = 0;
            std::vector<std::string> rows;
            return !m_pClient->Screen(&width, &height, &rows) ||
                   rows[static_cast<size_t>(height / 2)].compare(static_cast<size_t>(3 * (width / 2)), 3,
                                                                 "\xFF\xFF\xFF") == 0;
        };
        for (int frame = 0; frame < kFrameLimit && covered(); ++frame)
            ASSERT_TRUE(m_pDriver->RunFrames(1));
        ExpectShown("focus_2_paused");
    }

    m_pClient->Type(window, {});
    ASSERT_TRUE(FocusedBecomes(true)) << "the game did not get the focus back";
    ASSERT_NE(WindowOfSize(screen.m_nWidth, screen.m_nHeight), 0u) << "full screen came not back";
    EXPECT_TRUE(FullScreen());
    ExpectShown("focus_3_back");

    // Options -> Window: a window of the game's size in the middle of the screen.
    ClickOn(kOptions, MENU_PAGE_OPTIONS);
    ClickOn(kToWindow, MENU_PAGE_OPTIONS);
    const XWindowId windowed = WindowOfSize(kGameWidth, kGameHeight);
    ASSERT_NE(windowed, 0u) << "no window of the game's size";
    ASSERT_TRUE(m_pDriver->RunFrames(10));
    int x = -1, y = -1;
    ASSERT_TRUE(m_pClient->Position(windowed, &x, &y));
    // The window manager's frame may move the client area by its border and title.
    EXPECT_NEAR(x, (screen.m_nWidth - kGameWidth) / 2, 32);
    EXPECT_NEAR(y, (screen.m_nHeight - kGameHeight) / 2, 48);
    m_nPlaceX = x;
    m_nPlaceY = y;
    m_nPlaceWidth = kGameWidth;
    m_nPlaceHeight = kGameHeight;
    ExpectShown("focus_4_options_window");
}

// Under a window manager that iconifies windows (evilwm does not) the game in full screen is minimised when
// another program takes the focus; picked again from the task bar it covers the screen in full screen, shows
// the whole picture scaled and takes clicks where they land on it.
class IconifyRun : public FocusLossRun
{
protected:
    std::vector<std::string> WindowManager() const override { return {ICONIFYING_WM}; }

    bool Minimised()
    {
        bool minimised = false;
        m_pDriver->Do([&](CHiddenObjectsWorld*) { minimised = IsIconic(m_pDriver->Window()) != FALSE; });
        return minimised;
    }
};

TEST_P(IconifyRun, IsMinimisedBehindAnotherProgramAndComesBackWhole)
{
    const Screen& screen = GetParam();
    const XWindowId window = WindowOfSize(screen.m_nWidth, screen.m_nHeight);
    ASSERT_NE(window, 0u) << "the window does not cover the screen";
    PlaceFullScreen();
    ExpectShown("iconify_1_before");

    const XWindowId cover = m_pClient->Cover();
    ASSERT_TRUE(FocusedBecomes(false)) << "the game did not see the focus go";
    for (int frame = 0; frame < kFrameLimit && !m_pClient->Iconic(window); ++frame)
        ASSERT_TRUE(m_pDriver->RunFrames(1));
    EXPECT_TRUE(m_pClient->Iconic(window)) << "the window manager was not asked to iconify the game";
    EXPECT_FALSE(m_pClient->Viewable(window));
    for (int frame = 0; frame < kFrameLimit && !Minimised(); ++frame)
        ASSERT_TRUE(m_pDriver->RunFrames(1));
    EXPECT_TRUE(Minimised()) << "the game does not know it is minimised";
    EXPECT_TRUE(FullScreen());

    m_pClient->Activate(window);
    ASSERT_TRUE(FocusedBecomes(true)) << "the game did not get the focus back";
    ASSERT_EQ(WindowOfSize(screen.m_nWidth, screen.m_nHeight), window) << "full screen came not back";
    int x = -1, y = -1;
    ASSERT_TRUE(m_pClient->Position(window, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(m_pClient->Iconic(window));
    EXPECT_FALSE(Minimised());
    EXPECT_TRUE(FullScreen());
    ExpectShown("iconify_2_back");

    // The pointer lands on the picture as it is scaled again.
    ClickOn(kOptions, MENU_PAGE_OPTIONS);
    ExpectShown("iconify_3_options");
    m_pClient->Remove(cover);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, IconifyRun,
    ::testing::Values(Screen{"Direct3D_1920x1080_Iconifying", false, true, 1920, 1080, 240, 0, 1440, 1080},
                      Screen{"OpenGL_1280x1024_Iconifying", true, true, 1280, 1024, 0, 32, 1280, 960}),
    [](const ::testing::TestParamInfo<Screen>& info) { return info.param.m_szName; });

INSTANTIATE_TEST_SUITE_P(
    Screens, FocusLossRun,
    ::testing::Values(Screen{"Direct3D_1920x1080_WindowManager", false, true, 1920, 1080, 240, 0, 1440, 1080},
                      Screen{"OpenGL_1280x1024_WindowManager", true, true, 1280, 1024, 0, 32, 1280, 960}),
    [](const ::testing::TestParamInfo<Screen>& info) { return info.param.m_szName; });

// 1280x1024 is taller than 4:3 (bars above and below), 1920x1080 wider (bars left and right).
INSTANTIATE_TEST_SUITE_P(
    Screens, FullScreenRun,
    ::testing::Values(Screen{"Direct3D_1280x1024", false, false, 1280, 1024, 0, 32, 1280, 960},
                      Screen{"Direct3D_1920x1080", false, false, 1920, 1080, 240, 0, 1440, 1080},
                      Screen{"OpenGL_1280x1024", true, false, 1280, 1024, 0, 32, 1280, 960},
                      Screen{"OpenGL_1920x1080", true, false, 1920, 1080, 240, 0, 1440, 1080},
                      Screen{"Direct3D_1280x1024_WindowManager", false, true, 1280, 1024, 0, 32, 1280, 960},
                      Screen{"OpenGL_1920x1080_WindowManager", true, true, 1920, 1080, 240, 0, 1440, 1080}),
    [](const ::testing::TestParamInfo<Screen>& info) { return info.param.m_szName; });
} // namespace
