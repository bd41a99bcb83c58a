// The world's camera and click handling, driven by window messages and frames on a scene level.
#include "core/math3d.h"
#include "game/widgets/hint.h"
#include "game/world/click_rule.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/input_targets.h"
#include "platform/win32/windows.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"

#include <gtest/gtest.h>

namespace
{
// A hidden-object scene of a 2048 x 1536 picture that counts its clicks and takes those it is told to.
class CTestScene : public CManagedObject3D, public CLevelInput
{
public:
    explicit CTestScene(CWorldPrivate* p) : CManagedObject3D(p, 0)
    {
        // Marks the element as a hidden-objects scene, the role that it plays here as the world's
        // current level.
        m_nKind = ELEMENT_KIND_HIDDEN_OBJECTS_SCENE;
        // Twice the fixture's 1024 x 768 screen on both axes, which gives the fitting zoom of 0.5
        // that the tests below count on.
        m_fRefWidth = 2048.0f;
        m_fRefHeight = 1536.0f;
    }
    ResultCode OnClick(float, float) override
    {
        ++m_nClicks;
        // With m_bTakes left at false a click is refused and the world counts a miss; the penalty
        // test depends on that.
        return m_bTakes ? RESULT_OK : RESULT_FAIL;
    }
    uint32_t IsZoomLocked() override { return m_nZoomLocked; }
    // The camera setting's maximum.
    float GetMaxZoomRatio() override { return 0.0f; }
    bool CanZoom() override { return true; }
    uint32_t GetLevelState() override { return 1; }
    void ShowHint() override {}
    CManagedObject3D* GetOpenTooltip() override { return nullptr; }
    uint32_t GetTutorialIndex() override { return 0; }
    void SolveStep() override {}
    void RestartTimedEffect() override {}

    int m_nClicks = 0;
    bool m_bTakes = false;
    uint32_t m_nZoomLocked = 0;
};

class CCountingInertia : public CInertiaInput
{
public:
    // Counts the calls and answers with a failure, so tests can tell a drag's start and end from a
    // click.
    ResultCode Begin(float, float) override
    {
        ++m_nBegins;
        return RESULT_FAIL;
    }
    ResultCode Move(float, float) override { return RESULT_FAIL; }
    ResultCode End(float, float) override
    {
        ++m_nEnds;
        return RESULT_FAIL;
    }
    int m_nBegins = 0;
    int m_nEnds = 0;
};

// Builds a world with one level and no window or device. The world gets plain pointers to the
// fixture's own members, and the tests feed it messages and run its update steps by hand.
class InputWorld : public ::testing::Test
{
protected:
    // The scene cannot be built in the initialiser list's place for it without the world's private
    // part, so the pointer starts null and is filled in the body.
    InputWorld() : m_scene(nullptr)
    {
        CWorldPrivate* p = m_world.m_pPrivate;
        p->m_p3DMath = &m_math;
        p->m_nVirtualWidth = 1024;
        p->m_nVirtualHeight = 768;
        p->m_fScaleX = 1.0f;
        p->m_fScaleY = 1.0f;
        p->m_dTimerFactor = 1.0;
        HiddenObjectsGameData* data = m_world.GameData();
        data->m_fBackgroundTextureWidth = 1024.0f;
        data->m_fBackgroundTextureHeight = 768.0f;
        data->m_fMaxZoomRatio = 1.3f;
        // At 30 ticks a second the penalty of 2 s is 60 ticks and the window of 1 s is 30. The
        // abuse timer set below starts at 30, the window's end, so no series is running yet.
        data->m_fAbuseSeconds = 2.0f;
        data->m_fAbuseUnderSeconds = 1.0f;
        data->m_nAbuseOverClick = 3;
        m_world.m_fAbuseTimer = 30.0f;
        m_world.m_fAutoCenterSpeed = 0.005f;

        m_scene = new CTestScene(p);
        m_levels[0] = m_scene;
        m_world.m_ppLevels = m_levels;
        m_world.m_nLevelCount = 1;
        m_world.m_nCurrentLevel = 0;
        m_world.m_nGameState = GAME_STATE_PLAYING;
        m_world.m_pInertiaPos = &m_inertia;
        // Comes last, once the screen size, the level list and the current level are in place for
        // the camera to be worked out from.
        m_world.UpdateCamera();
    }
    // This body runs before the members are destroyed, and m_inertia goes before m_world. The
    // world's borrowed pointers are therefore cleared here, and the scene is deleted while the
    // world still exists.
    ~InputWorld() override
    {
        m_world.m_ppLevels = nullptr;
        m_world.m_pInertiaPos = nullptr;
        m_world.m_pPrivate->m_p3DMath = nullptr;
        delete m_scene;
    }

    // Calls the handler directly, so the message has been dealt with when this returns. The
    // position is packed as two 16-bit halves.
    void Send(UINT message, WPARAM wParam, int x, int y)
    {
        MessageRecord record = {};
        record.m_nMessage = message;
        record.m_wParam = wParam;
        record.m_lParam = MAKELPARAM(x, y);
        m_world.OnMessage(&record);
    }
    // One frame of the update's camera work at tf 1.
    void Frame()
    {
        m_world.UpdateInputClocks();
        m_world.UpdateCameraFrame(false);
    }

    // Declared before m_world and so destroyed after it.
    C3DMath m_math;
    CHiddenObjectsWorld m_world;
    CTestScene* m_scene;
    CManagedObject3D* m_levels[1] = {};
    CCountingInertia m_inertia;
};
} // namespace

TEST_F(InputWorld, ReleaseDistanceMakesAClickOrEndsADrag)
{
    struct Case
    {
        float distance;
        int clicks, ends;
    };
    // Exactly 3 units is neither a click nor a drag's end.
    for (const Case& c : {Case{2.9f, 1, 0}, Case{3.0f, 0, 0}, Case{3.1f, 0, 1}})
    {
        m_scene->m_nClicks = 0;
        m_inertia.m_nEnds = 0;
        m_world.OnPointerDown(100.0f, 100.0f, 0);
        // The distance lies on the x axis alone. 100 + 3 is exact in float, so the middle case
        // really meets the limit.
        m_world.OnPointerUp(100.0f + c.distance, 100.0f, 0);
        EXPECT_EQ(m_scene->m_nClicks, c.clicks) << c.distance;
        EXPECT_EQ(m_inertia.m_nEnds, c.ends) << c.distance;
    }

    // Through the window: a press and a release two units away on both axes is a click.
    m_scene->m_nClicks = 0;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 300, 300);
    // Two units on both axes are about 2.83 in a straight line, under the limit of 3; adding the
    // axes would give 4 and no click.
    Send(WM_LBUTTONUP, 0, 302, 302);
    EXPECT_EQ(m_scene->m_nClicks, 1);
    // The begins are not reset between the cases: three presses from the loop and this one make 4.
    EXPECT_EQ(m_inertia.m_nBegins, 4);

    // A pending state: never a click, but the drag still ends.
    m_world.SetGameState(GAME_STATE_PAUSE_MENU, 1);
    m_world.OnPointerDown(100.0f, 100.0f, 0);
    m_world.OnPointerUp(100.5f, 100.0f, 0);
    EXPECT_EQ(m_scene->m_nClicks, 1);
}

TEST_F(InputWorld, AReleaseFadesTheHintMarkerAndGoesOnToTheScene)
{
    // Lives on the stack, so the world's pointer to it is cleared at the end of the test, before
    // the fixture is taken down.
    CHint hint(m_world.m_pPrivate);
    m_world.m_pHint = &hint;
    // The scene takes the clicks, so they do not add up to a series of misses.
    m_scene->m_bTakes = true;
    for (const HintMarkerState shown : {HINT_MARKER_FADING_IN, HINT_MARKER_SHOWN})
    {
        hint.m_nMarkerState = shown;
        // Set halfway so that the 1.0 expected below can only come from the release.
        hint.m_fMarkerProgress = 0.5f;
        m_scene->m_nClicks = 0;
        Send(WM_LBUTTONDOWN, MK_LBUTTON, 400, 400);
        Send(WM_LBUTTONUP, 0, 400, 400);
        EXPECT_EQ(m_scene->m_nClicks, 1) << shown;
        EXPECT_EQ(hint.m_nMarkerState, HINT_MARKER_FADING_OUT) << shown;
        EXPECT_FLOAT_EQ(hint.m_fMarkerProgress, 1.0f) << shown;
    }
    // A drag's end fades it too.
    hint.m_nMarkerState = HINT_MARKER_SHOWN;
    m_world.OnPointerDown(100.0f, 100.0f, 0);
    m_world.OnPointerUp(150.0f, 100.0f, 0);
    EXPECT_EQ(hint.m_nMarkerState, HINT_MARKER_FADING_OUT);
    // The two clicks ended no drag, so the one end counted is that of the 50-unit move.
    EXPECT_EQ(m_inertia.m_nEnds, 1);
    m_world.m_pHint = nullptr;
}

TEST_F(InputWorld, ThreeQuickMissesRequestThePenalty)
{
    for (int miss = 0; miss < 3; ++miss)
    {
        // Looked at before each press: after none, one and two misses nothing may be pending yet.
        EXPECT_EQ(m_world.m_nPendingGameState, GAME_STATE_NONE) << miss;
        Send(WM_LBUTTONDOWN, MK_LBUTTON, 400, 400);
        Send(WM_LBUTTONUP, 0, 400, 400);
    }
    EXPECT_EQ(m_scene->m_nClicks, 3);
    EXPECT_EQ(m_world.m_nPendingGameState, GAME_STATE_ABUSE_PENALTY);
    EXPECT_FLOAT_EQ(m_world.m_fPenaltyTimer, 60.0f);

    // The penalty lasts 60 ticks, then play goes on with a new series.
    m_world.ApplyPendingState();
    int frames = 0;
    while (m_world.m_nPendingGameState == GAME_STATE_NONE && frames < 100)
    {
        m_world.UpdateAbusePenalty();
        ++frames;
    }
    // The 60 ticks run out one a call, and the call after them asks for play. The limit of 100
    // keeps a penalty that does not end from hanging the test.
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(m_world.m_nPendingGameState, GAME_STATE_PLAYING);
    EXPECT_EQ(m_world.m_nAbuseCount, 1);
}

TEST_F(InputWorld, WheelZoomsAboutThePointerAndNotInTheMenu)
{
    // The 2048 x 1536 picture fits the 1024 x 768 screen at 0.5; the settings' maximum is 1.3.
    const float fit = m_world.FitZoom();
    EXPECT_FLOAT_EQ(fit, 0.5f);
    Send(WM_MOUSEMOVE, 0, 512, 384);
    // The picture's point under the pointer is the screen position less the camera, divided by the
    // zoom. With the camera at 0 this is 512 / 0.5 = 1024.
    const float pictureX = (512.0f - m_world.m_vCamera[0]) / fit;
    // The high word carries the wheel's turn, and 120 is one notch forward.
    Send(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 512, 384);
    Frame();
    EXPECT_FLOAT_EQ(m_world.m_fZoom, 0.55f);
    // The same point must stay under the pointer. For 1024 at zoom 0.55 the camera has to move to
    // 512 - 563.2 = -51.2.
    EXPECT_NEAR((512.0f - m_world.m_vCamera[0]) / m_world.m_fZoom, pictureX, 1e-3);
    // The matrix that the hit tests read carries the camera.
    EXPECT_FLOAT_EQ(m_world.GameData()->m_mCamera[0], 0.55f);
    EXPECT_FLOAT_EQ(m_world.GameData()->m_mCamera[12], m_world.m_vCamera[0]);

    m_world.m_nGameState = GAME_STATE_MAIN_MENU;
    Send(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 512, 384);
    // No frame is run in between, so the wheel must be refused as the message arrives.
    EXPECT_FLOAT_EQ(m_world.m_fZoomStep, 0.0f);
}

TEST_F(InputWorld, RubberBandSpringsBackFiveFramesAfterTheRelease)
{
    for (int step = 0; step < 10; ++step)
    {
        // Ten steps are more than enough to reach the maximum, so the zoom must stop at 1.3.
        m_world.OnZoom(0.1f);
        Frame();
    }
    EXPECT_FLOAT_EQ(m_world.m_fZoom, 1.3f);
    // Drag the picture's left edge 100 units into the screen.
    const float startX = m_world.m_vCamera[0];
    Send(WM_MOUSEMOVE, 0, 200, 300);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 200, 300);
    // The pointer travels 100 - startX, which would bring the edge from startX to 100. From -300,
    // for example, it moves 400 units.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 200 + 100 - static_cast<int>(startX), 300);
    Frame();
    EXPECT_GT(m_world.m_vCamera[0], 50.0f);
    Send(WM_LBUTTONUP, 0, 200 + 100 - static_cast<int>(startX), 300);
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    // Four frames after the release the edge is still inside the screen, and the fifth must bring
    // it to exactly 0.
    EXPECT_GT(m_world.m_vCamera[0], 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(m_world.m_vCamera[0], 0.0f);
}

TEST_F(InputWorld, LockedZoomTargetStartsNoMove)
{
    const float target[3] = {-300.0f, 200.0f, 0.0f};
    m_scene->m_nZoomLocked = 1;
    m_world.SetCameraTarget(target, 1.0f);
    EXPECT_EQ(m_world.m_bCameraMove, 0);
    // The target zoom stays at the fitting 0.5, not the 1.0 that was asked for.
    EXPECT_FLOAT_EQ(m_world.m_fTargetZoom, 0.5f);
    EXPECT_TRUE(m_world.IsZoomDisabled());

    m_scene->m_nZoomLocked = 0;
    m_world.SetCameraTarget(target, 1.0f);
    EXPECT_EQ(m_world.m_bCameraMove, 1);
    EXPECT_FLOAT_EQ(m_world.m_vCameraTarget[0], -300.0f);
    // The y of the target changes its sign on the way in, 200 becoming -200, while x is kept.
    EXPECT_FLOAT_EQ(m_world.m_vCameraTarget[1], -200.0f);
    // A press stops the move.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    EXPECT_EQ(m_world.m_bCameraMove, 0);
}
