/*
 * Feeds window messages straight to a world's OnMessage, without a real window, and checks what
 * they cause. LoadWorld brings up a world on fakes and empties the call log, then Send packs a
 * message into a record and returns the world's answer. The effects are read from the recorded
 * pointer calls, the private input state, the call log and the thread's message queue. The
 * switches, the log and the queue outlast a single test, so tests clear what they are about to
 * check.
 */
#include "core/managed_world_window.h"
#include "tests/core/world_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A loaded game world in a 1280 x 960 window with a 1024 x 768 virtual screen.
class MessageTest : public WorldTest
{
protected:
    // The orientation switch and the renderer descriptor are set before Load so that loading sees
    // them. The call log is cleared last, so a test finds only calls caused by its own messages.
    void LoadWorld(uint32_t orientation = 1, const ModuleDescriptor* renderer = &RendererTable[2])
    {
        FakeSwitches::orientation = orientation;
        MakeWorld("");
        Private()->m_aSelectedModules[MODULE_3D].m_pDescriptor = renderer;
        ASSERT_EQ(m_pWorld->Load(nullptr, 1280, 960, 32, 0, 0, 1, 1, u"Data\\", 1024, 768), RESULT_OK);
        FakeCalls::calls.clear();
    }
    // The world goes first, while the window operations are still set. Draining comes last so that
    // a quit message posted by this test cannot be seen by the next one.
    void TearDown() override
    {
        WorldTest::TearDown();
        SetMainWindowOperations(nullptr);
        Drain();
    }

    ResultCode Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        m_record = MessageRecord{nullptr, message, wParam, lParam, {}};
        return m_pWorld->OnMessage(&m_record);
    }
    std::vector<std::string>& Pointer() { return m_pWorld->m_pointer; }

    // Empties the thread's queue and tells whether a WM_QUIT was in it. PeekMessageW returns
    // WM_QUIT like any other message, so the loop runs on past it until nothing is left.
    static bool Drain()
    {
        bool quit = false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            quit = quit || msg.message == WM_QUIT;
        return quit;
    }

    MessageRecord m_record = {};
};

struct Recreations
{
    // These values are static because the hook is a plain function without an object. They keep
    // their values between tests, so a test sets them before use.
    static inline int count = 0;
    static inline uint8_t lastFullscreen = 0;
    static inline ResultCode result = RESULT_OK;
    static ResultCode Recreate(CManagedWorld*, const WCHAR* className, const WCHAR* windowName,
                               uint8_t fullscreen)
    {
        EXPECT_EQ(std::u16string(className), u"Kiv Adventure");
        EXPECT_EQ(std::u16string(windowName), u"Vantermoorlock");
        ++count;
        lastFullscreen = fullscreen;
        return result;
    }
};
} // namespace

// The scale is 1280 / 1024 = 1.25 on both axes, so (640, 480) becomes (512, 384). Orientation 2
// mirrors both axes: (0, 0) gives (1024, 768). For (100, 200), which scales to (80, 160),
// orientation 3 gives (160, 1024 - 80) and orientation 4 gives (768 - 160, 80).
TEST_F(MessageTest, MouseConversionByOrientation)
{
    struct Case
    {
        uint32_t orientation;
        int x, y;             // window pixels
        std::string expected; // pointer call
    } cases[] = {
        {1, 640, 480, "down 512 384 0"}, {2, 640, 480, "down 512 384 0"}, {2, 0, 0, "down 1024 768 0"},
        {3, 100, 200, "down 160 944 0"}, {4, 100, 200, "down 608 80 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // Each case needs a fresh world, because the orientation is set before loading. SetUp and
        // TearDown therefore also run by hand, besides the runs the test framework makes.
        SetUp();
        LoadWorld(c.orientation);
        EXPECT_EQ(Send(WM_LBUTTONDOWN, 0, MAKELPARAM(c.x, c.y)), RESULT_OK);
        ASSERT_EQ(Pointer().size(), 1u);
        // The check below cuts the coordinates out of this text: 5 characters of "down " in front
        // and 2 of " 0" behind make the 7 subtracted, leaving "512 384".
        EXPECT_EQ(Pointer()[0], c.expected);
        // The converted position is what the input state records.
        EXPECT_EQ(std::to_string(static_cast<int>(Private()->m_fMouseX)) + " " +
                      std::to_string(static_cast<int>(Private()->m_fMouseY)),
                  c.expected.substr(5, c.expected.size() - 7));
        WorldTest::TearDown();
    }
}

TEST_F(MessageTest, MovesOnTheBorderAreDropped)
{
    LoadWorld();
    // A move with x at 0 or 1280, or y at 960, reaches neither the callback nor the stored
    // position. This holds for moves: the orientation test has a button press at (0, 0) accepted.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(0, 480));
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(1280, 480));
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(640, 960));
    EXPECT_TRUE(Pointer().empty());
    EXPECT_FLOAT_EQ(Private()->m_fMouseX, 0.0f);

    // Just inside the border, 2 / 1.25 = 1.6 is reported as 1. The release below gives 1275 / 1.25
    // = 1020 and 955 / 1.25 = 764.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(Pointer(), (std::vector<std::string>{"move 1 1 0"}));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(1275, 955));
    EXPECT_EQ(Pointer().back(), "up 1020 764 0");
}

TEST_F(MessageTest, MinimisedWindowDropsMouseMessages)
{
    LoadWorld();
    // A minimised window has scale 0, which cannot convert a position, so presses and moves are
    // dropped before they change the button state.
    Send(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_FLOAT_EQ(Private()->m_fScaleX, 0.0f);
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(640, 480));
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(640, 480));
    EXPECT_TRUE(Pointer().empty());
    EXPECT_EQ(Private()->m_abMouseDown[0], 0);

    // The restoring size message brings the scale back to 1.25, and the same press is then
    // converted as usual.
    Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1280, 960));
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(640, 480));
    EXPECT_EQ(Pointer(), (std::vector<std::string>{"down 512 384 0"}));
}

TEST_F(MessageTest, WheelAndBlockedInput)
{
    LoadWorld();
    // The wheel delta is in the high word of wParam. Its size does not matter here: 120 gives a
    // step of 0.05, while 0 falls on the negative side with -120 and gives -0.05.
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 0));
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
    EXPECT_EQ(m_pWorld->m_zoomSteps, (std::vector<float>{0.05f, -0.05f, -0.05f}));

    // With the flag set, the press, the key and the wheel are swallowed, yet the press is still
    // answered with RESULT_OK. The zoom list stays at the three steps made above.
    m_pWorld->m_bMouseBlocked = 1;
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 0, MAKELPARAM(640, 480)), RESULT_OK);
    Send(WM_KEYDOWN, 'A');
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
    EXPECT_TRUE(Pointer().empty());
    EXPECT_EQ(m_pWorld->m_zoomSteps.size(), 3u);
    EXPECT_EQ(Private()->m_abKeyDown[75], 0);
    // Blocking holds only until the next Update; the typed character is never blocked.
    Send(WM_CHAR, 'a');
    EXPECT_EQ(Private()->m_wLastChar, 'a');
}

TEST_F(MessageTest, MessagesPassedToTheInputStateAnswerZero)
{
    LoadWorld();
    EXPECT_EQ(Send(WM_KEYDOWN, 'A'), RESULT_OK);
    EXPECT_EQ(Send(WM_KEYUP, 'A'), RESULT_OK);
    EXPECT_EQ(Send(WM_CLOSE), RESULT_OK);
    EXPECT_EQ(Private()->m_abKeyReleased[75], 1);
}

TEST_F(MessageTest, AltEnterSwitchesOncePerPress)
{
    LoadWorld();
    // The names must be stored first, because Recreate compares the class and window names it is
    // handed with these.
    m_pWorld->SetStorage(0x2422, u"Kiv Adventure", u"Vantermoorlock", u"Data\\", 0);
    const MainWindowOperations operations = {Recreations::Recreate, nullptr};
    SetMainWindowOperations(&operations);
    Recreations::count = 0;
    Recreations::result = RESULT_OK;

    // The second key-down without a key-up between stands for the keyboard's auto-repeat and must
    // not switch back.
    Send(WM_SYSKEYDOWN, VK_RETURN, 1);
    Send(WM_SYSKEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(Recreations::count, 1);
    EXPECT_EQ(Recreations::lastFullscreen, 1);
    // Bit 0 of lParam clear: not taken for Alt+Enter.
    Send(WM_SYSKEYUP, VK_RETURN);
    // The key-up before this re-arms the switch, so the unchanged count is due to lParam alone: 2
    // is not zero, but its bit 0 is clear.
    Send(WM_SYSKEYDOWN, VK_RETURN, 2);
    EXPECT_EQ(Recreations::count, 1);

    // A failing re-creation ends the program.
    Drain();
    // The queue has just been emptied, so the quit message found below can come only from this
    // failing attempt.
    Recreations::result = RESULT_FAIL;
    Send(WM_SYSKEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(Recreations::count, 2);
    EXPECT_TRUE(Drain());
    Send(WM_SYSKEYUP, VK_RETURN);
}

TEST_F(MessageTest, DestroyQuitsUnlessRecreating)
{
    LoadWorld();
    Drain();
    // Re-creation destroys the old window too, and a quit message at that point would end the
    // program in the middle of a mode switch.
    Private()->m_bRecreating = 1;
    Send(WM_DESTROY);
    EXPECT_FALSE(Drain());
    Private()->m_bRecreating = 0;
    Send(WM_DESTROY);
    EXPECT_TRUE(Drain());
}

TEST_F(MessageTest, DeactivationInFullScreenGivesUpTheDirect3DMode)
{
    LoadWorld();
    Private()->m_bFullscreen = 1;
    EXPECT_EQ(Send(WM_ACTIVATE, WA_INACTIVE), RESULT_OK);
    EXPECT_TRUE(FakeCalls::Has("engine.ReleaseDisplayMode"));

    // The renderer's failure becomes the answer to the message. The switch stays on for the step
    // below, where RESULT_OK then shows that the renderer was not asked.
    FakeSwitches::releaseDisplayMode = RESULT_FAIL;
    EXPECT_EQ(Send(WM_ACTIVATE, WA_INACTIVE), RESULT_FAIL);

    // Re-creating the window: nothing happens.
    FakeCalls::calls.clear();
    Private()->m_bRecreating = 1;
    EXPECT_EQ(Send(WM_ACTIVATE, WA_INACTIVE), RESULT_OK);
    EXPECT_TRUE(FakeCalls::calls.empty());
}

TEST_F(MessageTest, DeactivationWithOpenGLDoesNotAskTheRenderer)
{
    LoadWorld(1, &RendererTable[4]);
    Private()->m_bFullscreen = 1;
    // Were the renderer asked after all, this switch would turn the answer into RESULT_FAIL.
    FakeSwitches::releaseDisplayMode = RESULT_FAIL;
    EXPECT_EQ(Send(WM_ACTIVATE, WA_INACTIVE), RESULT_OK);
    EXPECT_FALSE(FakeCalls::Has("engine.ReleaseDisplayMode"));
}

TEST_F(MessageTest, MessagesBeforeTheEngineExists)
{
    // A world whose start failed before making its engine still gets the window's messages.
    m_pWorld.reset(new FakeGameWorld());
    // Full screen and the renderer entry are set as in the deactivation test that reaches the
    // engine, so only the missing engine keeps the call from being made.
    Private()->m_bFullscreen = 1;
    Private()->m_aSelectedModules[MODULE_3D].m_pDescriptor = &RendererTable[2];
    EXPECT_EQ(Send(WM_ACTIVATE, WA_INACTIVE), RESULT_OK);
    EXPECT_EQ(Send(WM_SIZE, 0, MAKELPARAM(800, 600)), RESULT_OK);
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10)), RESULT_OK);
    // The new window size is stored even though there is no engine to resize.
    EXPECT_EQ(Private()->m_nRealWidth, 800);
}
