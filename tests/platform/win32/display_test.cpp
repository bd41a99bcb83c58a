/*
 * Switches display modes and checks what the program then sees as its screen, its client area and
 * its pointer positions, and also where message boxes go when nobody can answer them. A window is
 * made first, then ChangeDisplaySettingsW with CDS_FULLSCREEN takes it to full screen, and the
 * same call with a null mode brings it back. Mode, size override and message box hook are
 * process-wide, so they are reset to keep one test from changing the next.
 */
#include "platform/win32/screen_fit.h"
#include "tests/platform/win32/user_fixture.h"

namespace
{
class DisplayTest : public CUserFixture
{
protected:
    void TearDown() override
    {
        // This runs after a failed ASSERT too, so a test that stops in full screen does not leave
        // the mode behind.
        ChangeDisplaySettingsW(nullptr, 0);
        SetScreenSizeOverride(0, 0);
        CUserFixture::TearDown();
    }
};

DEVMODEW ModeOf(DWORD width, DWORD height, DWORD bits)
{
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    // The flags say which members count; the refresh rate is not among them, so no particular one
    // is asked for.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = bits;
    return mode;
}

bool IsFullScreen(HWND window)
{
    // SDL's desktop full screen includes this bit, so both kinds of full screen count.
    return (SDL_GetWindowFlags(SdlWindowFromHandle(window)) & SDL_WINDOW_FULLSCREEN) != 0;
}
} // namespace

TEST_F(DisplayTest, ScreenMetricsMatchTheCurrentMode)
{
    DEVMODEW current = {};
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_GT(current.dmPelsWidth, 0u);
    EXPECT_EQ(static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN)), current.dmPelsWidth);
    EXPECT_EQ(static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN)), current.dmPelsHeight);
    DEVMODEW first = {};
    EXPECT_TRUE(EnumDisplaySettingsW(nullptr, 0, &first));
    // Counting up until the call fails is how the modes are enumerated, so an index far past the
    // end must answer false.
    EXPECT_FALSE(EnumDisplaySettingsW(nullptr, 100000, &first));
    EXPECT_FALSE(EnumDisplaySettingsW(u"\\\\.\\OTHER", ENUM_CURRENT_SETTINGS, &first));

    SetScreenSizeOverride(1280, 700);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 700);
}

TEST_F(DisplayTest, FullScreenModeGoesToThePopupWindowAndBack)
{
    HWND window = Make(0x96080000, 1024, 768);
    ASSERT_NE(window, nullptr);
    DEVMODEW mode = ModeOf(1024, 768, 32);
    EXPECT_EQ(ChangeDisplaySettingsW(&mode, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(IsFullScreen(window)) << "a test changes nothing";
    ASSERT_EQ(ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(IsFullScreen(window));
    DEVMODEW current = {};
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(current.dmPelsWidth, 1024u);
    EXPECT_EQ(current.dmBitsPerPel, 32u);

    // A null mode means back to the desktop's own.
    EXPECT_EQ(ChangeDisplaySettingsW(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(IsFullScreen(window));

    // A depth of 12 bits and a size of zero are both refused, and the refusal leaves the window
    // out of full screen.
    DEVMODEW odd = ModeOf(1024, 768, 12);
    EXPECT_EQ(ChangeDisplaySettingsW(&odd, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    DEVMODEW empty = ModeOf(0, 0, 32);
    EXPECT_EQ(ChangeDisplaySettingsW(&empty, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_FALSE(IsFullScreen(window));
}

// The desktop keeps its mode: the window covers it, while the program sees the mode's size as its
// screen and client area, and a pointer on the desktop comes to it in the picture's pixels.
TEST_F(DisplayTest, FullScreenShowsTheModeScaledOnTheDesktop)
{
    HWND window = Make(0x96080000, 800, 480);
    ASSERT_NE(window, nullptr);
    // Empties the queue and the record, so that a WM_SIZE found later comes from the mode switch.
    Drain();
    Seen().clear();
    DEVMODEW mode = ModeOf(800, 480, 32);
    ASSERT_EQ(ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    int desktopWidth = 0, desktopHeight = 0;
    SDL_GetWindowSize(SdlWindowFromHandle(window), &desktopWidth, &desktopHeight);
    // The test needs a bar above the picture, so the desktop must be relatively taller than 800 by
    // 480. A 1024 by 768 desktop passes: 768 * 800 = 614400 is more than 1024 * 480 = 491520.
    ASSERT_GT(desktopHeight * 800, desktopWidth * 480) << "the desktop is not taller than 5:3";
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    RECT client = {};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 480);
    // A size message must name the mode's size, not that of the desktop-sized SDL window.
    for (const CRecorded& size : SeenOf(WM_SIZE))
        EXPECT_EQ(static_cast<DWORD>(size.m_lParam), static_cast<DWORD>(MAKELPARAM(800, 480)));

    // Clicks at the desktop's middle and on the bar above the picture.
    const CScreenFit fit = FitPicture(800, 480, desktopWidth, desktopHeight);
    // Pushes a left press at a position in the SDL window and returns the packed position of the
    // WM_LBUTTONDOWN it becomes. All bits set means that no such message came.
    const auto click = [&](int x, int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.windowID = SdlId(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = SDL_PRESSED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
        for (const MSG& msg : Drain())
            if (msg.message == WM_LBUTTONDOWN)
                return static_cast<DWORD>(msg.lParam);
        return static_cast<DWORD>(0xFFFFFFFF);
    };
    const POINT middle = PicturePoint(fit, 800, 480, desktopWidth / 2, desktopHeight / 2);
    EXPECT_EQ(click(desktopWidth / 2, desktopHeight / 2), static_cast<DWORD>(MAKELPARAM(middle.x, middle.y)));
    // Checks the computed point itself: half of 800 by 480 is 400, 240, with one pixel allowed for
    // rounding.
    EXPECT_NEAR(middle.x, 400, 1);
    EXPECT_NEAR(middle.y, 240, 1);
    // A press on the bar lies outside the picture and is moved to its top row, 0.
    EXPECT_EQ(click(desktopWidth / 2, 0), static_cast<DWORD>(MAKELPARAM(middle.x, 0)));

    // Back on the desktop the window is shown 1:1 again.
    ASSERT_EQ(ChangeDisplaySettingsW(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(click(100, 50), static_cast<DWORD>(MAKELPARAM(100, 50)));
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 480);
}

namespace
{
// Holds two entries for each box, the caption and then the text.
std::vector<std::u16string> g_listBoxes;
UINT g_nBoxType = 0;
// The hook takes the caption first, while MessageBoxW takes the text first.
void RecordBox(LPCWSTR caption, LPCWSTR text, UINT type)
{
    g_listBoxes.push_back(caption);
    g_listBoxes.push_back(text);
    g_nBoxType = type;
}
} // namespace

TEST(MessageBox, GoesToTheObserverOrPassesHeadlessWithoutBlocking)
{
    g_listBoxes.clear();
    SetMessageBoxHook(RecordBox);
    EXPECT_EQ(MessageBoxW(nullptr, u"An error occurred while loading.\n\nThe application will now exit.",
                          u"Error (v2,061)", MB_ICONHAND | MB_SETFOREGROUND),
              IDOK);
    // Without the hook the next call takes the headless way, which writes caption and text to the
    // error stream and answers IDOK.
    SetMessageBoxHook(nullptr);
    ASSERT_EQ(g_listBoxes.size(), 2u);
    EXPECT_EQ(g_listBoxes[0], u"Error (v2,061)");
    EXPECT_EQ(g_listBoxes[1], u"An error occurred while loading.\n\nThe application will now exit.");
    EXPECT_EQ(g_nBoxType, static_cast<UINT>(MB_ICONHAND | MB_SETFOREGROUND));

    // The test run is headless: no box is shown and the call returns at once.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxW(nullptr, u"The Data path is unreachable.", u"Warning (v2,061)",
                          MB_ICONEXCLAMATION | MB_SETFOREGROUND),
              IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning (v2,061): The Data path is unreachable.\n");
}
