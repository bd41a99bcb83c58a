/*
 * Passes window messages straight to a world and checks the input state they leave in its private
 * data: keys, typed characters, mouse buttons and positions. There is no message loop; a helper
 * fills a MessageRecord and hands it to the base world's handler. The state comes in two kinds.
 * Held keys, held buttons and positions last until a message changes them, while presses,
 * releases, counters and characters last until the frame ends, so some tests also run a frame.
 */
#include "core/world_input.h"
#include "core/world_module.h"
#include "tests/core/world_fakes.h"

#include <gtest/gtest.h>

namespace
{
class InputTest : public testing::Test
{
protected:
    // Calls the base handler by name, past any override in the game world. The window is null
    // unless a test needs mouse capture.
    ResultCode Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, HWND window = nullptr)
    {
        MessageRecord record = {window, message, wParam, lParam, {}};
        return m_world.CWorld::OnMessage(&record);
    }
    CWorldPrivate* P() { return m_world.m_pPrivate; }
    // Runs a whole frame on a world that was not loaded; the tests rely only on its clearing of
    // the per-frame input.
    void EndFrame() { m_world.Frame(); }

    FakeGameWorld m_world;
};

// An input module that hands out nothing.
class SilentInput : public CInputModule
{
public:
    ResultCode Load(HWND) override { return RESULT_OK; }
    ResultCode Release() override { return RESULT_OK; }
    // Being attached is what counts: the world leaves the keys to the module even though no device
    // comes from it.
    void* AcquireDevice(uint32_t) override { return nullptr; }
    void ReleaseDevice(uint32_t, void*) override {}
    ResultCode UpdateDevice(void*) override { return RESULT_OK; }
};
} // namespace

TEST(KeyMap, SpotChecks)
{
    // Several keys share index 0, and 0xFF lands there too, so index 0 does not identify a key.
    const struct
    {
        uint8_t virtualKey;
        uint8_t index;
    } cases[] = {{VK_MENU, 0},     {VK_PAUSE, 0},    {VK_ESCAPE, 1},   {VK_F1, 2},       {VK_F12, 13},
                 {VK_TAB, 14},     {VK_SPACE, 20},   {VK_RETURN, 26},  {VK_LEFT, 37},    {'0', 45},
                 {VK_NUMPAD0, 55}, {VK_NUMPAD9, 64}, {VK_DECIMAL, 44}, {VK_OEM_102, 66}, {VK_OEM_8, 74},
                 {'A', 75},        {'Z', 100},       {0xFF, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyMap[c.virtualKey], c.index) << "key " << int(c.virtualKey);
    // Indices without a key.
    for (uint32_t vk = 0; vk < 256; ++vk)
        for (uint8_t unused : {19, 21, 24, 25, 43, 65})
            EXPECT_NE(KeyMap[vk], unused) << "key " << vk;
}

TEST_F(InputTest, KeysDownPressedAndReleased)
{
    // Auto-repeat presses the key again.
    EXPECT_EQ(Send(WM_KEYDOWN, 'A'), RESULT_FAIL);
    Send(WM_KEYDOWN, 'A');
    // 75 is the KeyMap index of 'A'. Two key-downs set one flag but count twice.
    EXPECT_EQ(P()->m_abKeyDown[75], 1);
    EXPECT_EQ(P()->m_abKeyPressed[75], 1);
    EXPECT_EQ(P()->m_nKeyPressedCount, 2);

    Send(WM_KEYUP, 'A');
    EXPECT_EQ(P()->m_abKeyDown[75], 0);
    EXPECT_EQ(P()->m_abKeyReleased[75], 1);
    EXPECT_EQ(P()->m_nKeyReleasedCount, 1);

    // A key-up without its key-down counts but flags nothing.
    Send(WM_KEYUP, VK_F1);
    EXPECT_EQ(P()->m_abKeyReleased[2], 0);
    EXPECT_EQ(P()->m_nKeyReleasedCount, 2);

    // Codes beyond the table land on index 0.
    Send(WM_KEYDOWN, 0x141);
    // 0x141 ends in 0x41, the code of 'A', so cutting it to one byte would set index 75 instead.
    EXPECT_EQ(P()->m_abKeyDown[0], 1);
    EXPECT_EQ(P()->m_abKeyDown[75], 0);

    Send(WM_CHAR, 0x100E9);
    // The character is cut to 16 bits: 0x100E9 becomes 0x00E9.
    EXPECT_EQ(P()->m_wLastChar, 0x00E9);
}

TEST_F(InputTest, CountersWrapAt256)
{
    for (int i = 0; i < 257; ++i)
        Send(WM_KEYDOWN, VK_SPACE);
    // 257 - 256 = 1. After exactly 256 presses the counter would read 0, so 0 does not prove that
    // no key was pressed.
    EXPECT_EQ(P()->m_nKeyPressedCount, 1);
}

TEST_F(InputTest, KeysAreLeftToAnInputModule)
{
    SilentInput input;
    m_world.m_pInputEngine = &input;
    Send(WM_KEYDOWN, 'A');
    Send(WM_CHAR, 'a');
    // The module lives on the test's stack and is gone before the fixture's world, so it is
    // detached first.
    m_world.m_pInputEngine = nullptr;
    EXPECT_EQ(P()->m_abKeyDown[75], 0);
    EXPECT_EQ(P()->m_nKeyPressedCount, 0);
    EXPECT_EQ(P()->m_wLastChar, 'a');
}

TEST_F(InputTest, EveryCharacterOfAFrameIsKeptInOrderUpToTheLimit)
{
    for (uint32_t i = 0; i < TYPED_CHARS_MAX + 3; ++i)
        Send(WM_CHAR, 'a' + i % 26);
    ASSERT_EQ(P()->m_nTypedCount, TYPED_CHARS_MAX);
    for (uint32_t i = 0; i < TYPED_CHARS_MAX; ++i)
        EXPECT_EQ(P()->m_awTypedChars[i], 'a' + i % 26) << i;
    // The buffer keeps the first characters and drops the last three, but m_wLastChar follows the
    // newest one.
    EXPECT_EQ(P()->m_wLastChar, 'a' + (TYPED_CHARS_MAX + 2) % 26);
    EndFrame();
    EXPECT_EQ(P()->m_nTypedCount, 0);
    Send(WM_CHAR, 'z');
    EXPECT_EQ(P()->m_nTypedCount, 1);
    EXPECT_EQ(P()->m_awTypedChars[0], 'z');
}

TEST_F(InputTest, ButtonsAndPositions)
{
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20));
    EXPECT_FLOAT_EQ(P()->m_fMouseX, 10.0f);
    EXPECT_FLOAT_EQ(P()->m_fPressY, 20.0f);
    EXPECT_EQ(P()->m_abMouseDown[0], 1);
    EXPECT_EQ(P()->m_abMousePressed[0], 1);

    // The release does not move the mouse; a captured move left of the window reads as unsigned.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(-3, 7));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(99, 99));
    // -3 is 0xFFFD in the low word, which reads as 65533. The position sent with the release, 99,
    // is not taken over.
    EXPECT_FLOAT_EQ(P()->m_fMouseX, 65533.0f);
    EXPECT_FLOAT_EQ(P()->m_fPressX, 10.0f);
    EXPECT_EQ(P()->m_abMouseDown[0], 0);
    EXPECT_EQ(P()->m_abMouseReleased[0], 1);

    // A release without its press flags nothing.
    Send(WM_RBUTTONUP);
    EXPECT_EQ(P()->m_abMouseReleased[2], 0);
    Send(WM_MBUTTONDOWN);
    Send(WM_RBUTTONDOWN);
    // Index 0 is the left button, 1 the middle and 2 the right; the sum checks two flags at once.
    EXPECT_EQ(P()->m_abMousePressed[1] + P()->m_abMousePressed[2], 2);
    Send(WM_MBUTTONUP);
    EXPECT_EQ(P()->m_abMouseReleased[1], 1);
}

TEST_F(InputTest, FrameEndClearsOnlyThePerFrameState)
{
    // 'B' and 'C' have the indices 76 and 77. 'B' stays held and 'C' is let go, so the frame ends
    // with both kinds of state present.
    Send(WM_KEYDOWN, 'B');
    Send(WM_KEYDOWN, 'C');
    Send(WM_KEYUP, 'C');
    Send(WM_CHAR, 'b');
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
    Send(WM_RBUTTONDOWN);
    Send(WM_RBUTTONUP);
    EndFrame();

    EXPECT_EQ(P()->m_abKeyPressed[76], 0);
    EXPECT_EQ(P()->m_abKeyReleased[77], 0);
    EXPECT_EQ(P()->m_nKeyPressedCount, 0);
    EXPECT_EQ(P()->m_nKeyReleasedCount, 0);
    EXPECT_EQ(P()->m_wLastChar, 0);
    EXPECT_EQ(P()->m_abMousePressed[0], 0);
    EXPECT_EQ(P()->m_abMouseReleased[2], 0);
    // Held keys and buttons, the press point and the position stay.
    EXPECT_EQ(P()->m_abKeyDown[76], 1);
    EXPECT_EQ(P()->m_abMouseDown[0], 1);
    EXPECT_FLOAT_EQ(P()->m_fMouseX, 3.0f);
    EXPECT_FLOAT_EQ(P()->m_fPressY, 4.0f);
}

TEST_F(InputTest, CaptureStaysWhileAnotherButtonIsHeld)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"WorldInputTest";
    RegisterClassW(&windowClass);
    // Capture needs a real window. It is created without WS_VISIBLE, so nothing appears on the
    // screen.
    HWND window = CreateWindowExW(0, u"WorldInputTest", u"", WS_POPUP, 0, 0, 64, 64, GetDesktopWindow(),
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    Send(WM_LBUTTONDOWN, 0, 0, window);
    Send(WM_RBUTTONDOWN, 0, 0, window);
    EXPECT_EQ(GetCapture(), window);
    // The right button is still down, so the capture has to wait for its release.
    Send(WM_LBUTTONUP, 0, 0, window);
    EXPECT_EQ(GetCapture(), window);
    Send(WM_RBUTTONUP, 0, 0, window);
    EXPECT_EQ(GetCapture(), nullptr);

    DestroyWindow(window);
    MSG msg;
    // Empties the thread's message queue, so that nothing left over from this test reaches a later
    // one.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }
}
