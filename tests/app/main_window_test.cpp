#include "app/frame_loop.h"
#include "app/main_window.h"
#include "core/timer_factor.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace
{
constexpr const WCHAR* kClass = u"MainWindowTest";
constexpr UINT kPrivateMessage = WM_USER + 7;

// A world that records the messages it is handed and refuses the ones it is told to.
class CMessageWorld : public CHiddenObjectsWorld
{
public:
    ResultCode OnMessage(MessageRecord* message) override
    {
        m_aSeen.push_back(message->m_nMessage);
        if (m_refused.count(message->m_nMessage) != 0)
            return RESULT_FAIL;
        return CHiddenObjectsWorld::OnMessage(message);
    }

    ResultCode Update() override
    {
        m_aFactors.push_back(m_pPrivate->m_dTimerFactor);
        ++m_nUpdates;
        if (m_nQuitAtTick != 0 && GetTickCount() >= m_nQuitAtTick)
            PostQuitMessage(0);
        return m_bFailUpdate ? RESULT_FAIL : CHiddenObjectsWorld::Update();
    }

    std::vector<UINT> m_aSeen;
    std::set<UINT> m_refused;
    bool m_bFailUpdate = false;
    // The frame at or after this tick count ends the loop (0: none does).
    DWORD m_nQuitAtTick = 0;
    int m_nUpdates = 0;
    // The timer factor of each frame.
    std::vector<double> m_aFactors;
};

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = MainWindowProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassW(&windowClass), 0);
        SetMainWindowWorld(&m_world);
        ASSERT_EQ(CreateMainWindow(320, 240, 0, 0, kClass, u"test", &m_record), RESULT_OK);
    }

    void TearDown() override
    {
        if (IsWindow(m_record.m_hWnd))
            DestroyMainWindow(&m_record);
        SetMainWindowWorld(nullptr);
        UnregisterClassW(kClass, nullptr);
        SetScreenSizeOverride(0, 0);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
        }
    }

    CMessageWorld m_world;
    WindowRecord m_record = {};
};

TEST_F(MainWindowTest, MessagesBeforeThePropertyReachOnlyTheDefaultProcedure)
{
    // CreateWindowExW sent its messages before the world was attached.
    EXPECT_TRUE(m_world.m_aSeen.empty());
    EXPECT_EQ(GetPropW(m_record.m_hWnd, MAIN_WINDOW_WORLD_PROPERTY), static_cast<CManagedWorld*>(&m_world));
    SendMessageW(m_record.m_hWnd, kPrivateMessage, 0, 0);
    ASSERT_EQ(m_world.m_aSeen.size(), 1u);
    EXPECT_EQ(m_world.m_aSeen[0], kPrivateMessage);
}

TEST_F(MainWindowTest, NegativeAnswerSkipsTheDefaultProcedure)
{
    m_world.m_refused = {kPrivateMessage, WM_CLOSE};
    EXPECT_EQ(SendMessageW(m_record.m_hWnd, kPrivateMessage, 0, 0), -1);
    // The default procedure would have destroyed the window.
    EXPECT_EQ(SendMessageW(m_record.m_hWnd, WM_CLOSE, 0, 0), -1);
    EXPECT_TRUE(IsWindow(m_record.m_hWnd));

    m_world.m_refused.clear();
    SendMessageW(m_record.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_record.m_hWnd));
}

TEST_F(MainWindowTest, CloseFromTheQueueEndsTheLoopUndispatched)
{
    PostMessageW(m_record.m_hWnd, kPrivateMessage, 0, 0);
    PostMessageW(m_record.m_hWnd, WM_CLOSE, 0, 0);
    // One frame a second: no frame comes before the close.
    EXPECT_EQ(RunFrameLoop(&m_world, m_record.m_hWnd, 1, 0), RESULT_OK);
    EXPECT_TRUE(IsWindow(m_record.m_hWnd));
    EXPECT_NE(std::find(m_world.m_aSeen.begin(), m_world.m_aSeen.end(), kPrivateMessage),
              m_world.m_aSeen.end());
    EXPECT_EQ(std::find(m_world.m_aSeen.begin(), m_world.m_aSeen.end(), static_cast<UINT>(WM_CLOSE)),
              m_world.m_aSeen.end());
}

TEST_F(MainWindowTest, FailingFrameEndsTheLoopWithAFailure)
{
    // Idle mode (0) and timer mode (1000 frames a second).
    m_world.m_bFailUpdate = true;
    for (const int32_t frameTimer : {0, 1000})
    {
        ResetFrameFailure();
        m_world.m_nUpdates = 0;
        EXPECT_EQ(RunFrameLoop(&m_world, m_record.m_hWnd, frameTimer, 0), RESULT_FAIL) << frameTimer;
        EXPECT_EQ(m_world.m_nUpdates, 1) << frameTimer;
        EXPECT_TRUE(FrameFailed());
    }
    ResetFrameFailure();
    EXPECT_FALSE(FrameFailed());
}

// A script of steps run by a thread timer between the loop's frames: each step checks the frames since
// the one before and changes the window's state.
struct RestStep
{
    const char* m_szName;
    // Frames since the step before: exactly this many, or at least this many when m_bAtLeast.
    int m_nFrames;
    bool m_bAtLeast;
    void (*m_pfnChange)(HWND window);
};

const RestStep kRestSteps[] = {
    // Started without the focus: the first frame only, then nothing until the window is exposed.
    {"started", 1, false, [](HWND window) { InvalidateRect(window, nullptr, FALSE); }},
    {"exposed", 1, false, [](HWND window) { SetFocus(window); }},
    {"focused", 2, true, [](HWND) { SetFocus(nullptr); }},
    // The world sees the focus go in one frame.
    {"focus lost", 1, false,
     [](HWND window)
     {
         SetFocus(window);
         ShowWindow(window, SW_MINIMIZE);
     }},
    {"minimised", 0, false, [](HWND) { PostQuitMessage(0); }},
};

struct RestScript
{
    CMessageWorld* m_pWorld = nullptr;
    HWND m_hWindow = nullptr;
    size_t m_nStep = 0;
    int m_nFramesBefore = 0;
    // The frames counted at each step.
    std::vector<int> m_aFramesAt;
};
RestScript g_restScript;

void CALLBACK RunRestStep(HWND, UINT, UINT_PTR, DWORD)
{
    RestScript& script = g_restScript;
    if (script.m_nStep >= std::size(kRestSteps))
        return;
    const RestStep& step = kRestSteps[script.m_nStep++];
    const int frames = script.m_pWorld->m_nUpdates - script.m_nFramesBefore;
    if (step.m_bAtLeast)
        EXPECT_GE(frames, step.m_nFrames) << step.m_szName;
    else
        EXPECT_EQ(frames, step.m_nFrames) << step.m_szName;
    script.m_nFramesBefore = script.m_pWorld->m_nUpdates;
    script.m_aFramesAt.push_back(script.m_nFramesBefore);
    step.m_pfnChange(script.m_hWindow);
}

TEST_F(MainWindowTest, AWindowAtRestDrawsOnlyWhenExposedUntilTheFocusComesBack)
{
    // A real clock: the time spent resting must not reach the first frame after the rest.
    CTimerFactor clock(m_world.m_pPrivate);
    ASSERT_EQ(clock.Start(), RESULT_OK);
    m_world.m_pTimerFactor = &clock;
    SetFocus(nullptr);
    g_restScript = RestScript();
    g_restScript.m_pWorld = &m_world;
    g_restScript.m_hWindow = m_record.m_hWnd;
    const UINT_PTR timer = SetTimer(nullptr, 1, 150, RunRestStep);
    EXPECT_EQ(RunFrameLoop(&m_world, m_record.m_hWnd, 0, 0), RESULT_OK);
    KillTimer(nullptr, timer);
    m_world.m_pTimerFactor = nullptr;
    EXPECT_EQ(g_restScript.m_nStep, std::size(kRestSteps));
    // The frames after the rests (the exposure's, the focus's) start the clock afresh: no 150 ms of
    // game time, which would be a factor of 4.5.
    ASSERT_GE(g_restScript.m_aFramesAt.size(), 2u);
    for (size_t step = 0; step < 2; ++step)
    {
        const size_t frame = static_cast<size_t>(g_restScript.m_aFramesAt[step]);
        ASSERT_LT(frame, m_world.m_aFactors.size());
        EXPECT_LT(m_world.m_aFactors[frame], 1.0) << "after " << kRestSteps[step].m_szName;
    }
}

TEST_F(MainWindowTest, VSyncThatTheDriverRefusedIsKeptByTheLoop)
{
    // Without a current GL context every swap interval is refused; one that does not wait is never
    // missed. The display's rate here is 60 Hz at most.
    struct Case
    {
        uint8_t vsync;
        int interval;
        bool paced;
    };
    const Case cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}};
    SetFocus(m_record.m_hWnd);
    for (const Case& c : cases)
    {
        SetSdlSwapInterval(c.interval);
        m_world.m_pPrivate->m_bVSync = c.vsync;
        m_world.m_nUpdates = 0;
        m_world.m_nQuitAtTick = GetTickCount() + 1000;
        EXPECT_EQ(RunFrameLoop(&m_world, m_record.m_hWnd, 0, 0), RESULT_OK);
        // Frames that cost nothing run by the thousand a second when nothing paces them.
        if (c.paced)
            EXPECT_LE(m_world.m_nUpdates, 70) << "V-sync " << int{c.vsync} << ", interval " << c.interval;
        else
            EXPECT_GT(m_world.m_nUpdates, 70) << "V-sync " << int{c.vsync} << ", interval " << c.interval;
    }
    SetSdlSwapInterval(0);
    m_world.m_nQuitAtTick = 0;
}

TEST_F(MainWindowTest, PlacingCentresOnlyAWindowThatFits)
{
    RECT before = {};
    GetWindowRect(m_record.m_hWnd, &before);
    const int width = before.right - before.left;
    const int height = before.bottom - before.top;

    SetScreenSizeOverride(width - 1, 2000);
    EXPECT_EQ(PlaceMainWindow(&m_record), RESULT_OK);
    RECT after = {};
    GetWindowRect(m_record.m_hWnd, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);

    SetScreenSizeOverride(width + 100, height + 60);
    EXPECT_EQ(PlaceMainWindow(&m_record), RESULT_OK);
    GetWindowRect(m_record.m_hWnd, &after);
    EXPECT_EQ(after.left, before.left + 50);
    EXPECT_EQ(after.top, before.top + 30);
    EXPECT_EQ(after.right - after.left, width);
}

TEST_F(MainWindowTest, RecreatingInTheCurrentModeChangesNothing)
{
    const HWND window = m_record.m_hWnd;
    EXPECT_EQ(RecreateMainWindow(&m_world, kClass, u"test", 0), RESULT_OK);
    EXPECT_EQ(m_record.m_hWnd, window);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(MainWindowTest, RecreatingWithoutAnEngineFailsAndKeepsTheWindow)
{
    // The world of a failed start has no engine to rebuild the display with.
    ASSERT_EQ(ShowMainWindow(&m_record), RESULT_OK);
    const HWND window = m_record.m_hWnd;
    ASSERT_EQ(m_world.m_p3DEngine, nullptr);
    EXPECT_EQ(RecreateMainWindow(&m_world, kClass, u"test", 1), RESULT_FAIL);
    EXPECT_EQ(m_record.m_hWnd, window);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(m_world.m_pPrivate->m_bRecreating, 0);
}

} // namespace
