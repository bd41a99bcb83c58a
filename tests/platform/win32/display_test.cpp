#include "tests/platform/win32/user_fixture.h"

namespace
{
class DisplayTest : public CUserFixture
{
protected:
    void TearDown() override
    {
        ChangeDisplaySettingsW(nullptr, 0);
        SetScreenSizeOverride(0, 0);
        CUserFixture::TearDown();
    }
};

DEVMODEW ModeOf(DWORD width, DWORD height, DWORD bits)
{
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmBitsPerPel = bits;
    return mode;
}

bool IsFullScreen(HWND window)
{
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

    EXPECT_EQ(ChangeDisplaySettingsW(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_FALSE(IsFullScreen(window));

    DEVMODEW odd = ModeOf(1024, 768, 12);
    EXPECT_EQ(ChangeDisplaySettingsW(&odd, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    DEVMODEW empty = ModeOf(0, 0, 32);
    EXPECT_EQ(ChangeDisplaySettingsW(&empty, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    EXPECT_FALSE(IsFullScreen(window));
}

namespace
{
std::vector<std::u16string> g_listBoxes;
UINT g_nBoxType = 0;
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
