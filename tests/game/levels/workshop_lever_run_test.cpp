// The workshop's lever pulled while the silver spoon still waits: a click on the spoon while the lever
// moves finds nothing, and the lever's pull ends the search with the spoon left where it lies.
#include "game/levels/hidden_objects_scene.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t SPOON = 10, LEVER = 14;
constexpr uint32_t BONUS_STEP = 3;

// One moment of the scene copied out, so the test can compare flags and click places after the
// call into the game has returned.
struct LeverView
{
    uint32_t state = LEVEL_STATE_NOT_STARTED;
    uint32_t spoon = 0, lever = 0;
    int32_t trigger = -1;
    ScreenPoint spoonPlace, leverPlace;
};

LeverView ViewLever(CGameDriver& driver)
{
    LeverView view;
    ReadScene(driver,
              [&view](CHiddenObjectsWorld* world, CHiddenObjectsScene* scene)
              {
                  view.state = scene->m_nState;
                  view.spoon = scene->m_pParts[SPOON].m_nFlags;
                  view.lever = scene->m_pParts[LEVER].m_nFlags;
                  view.trigger = scene->m_nTriggerPart;
                  // Part centres are in scene coordinates, while the driver clicks on screen
                  // points, so both places are converted here.
                  view.spoonPlace = SceneToScreen(world, scene->m_pParts[SPOON].m_vCenter);
                  view.leverPlace = SceneToScreen(world, scene->m_pParts[LEVER].m_vCenter);
              });
    return view;
}

bool Found(uint32_t flags)
{
    return (flags & PART_FOUND) != 0;
}

// The lever can be pulled with the spoon still to find.
bool Ready(const LeverView& view)
{
    // All three must hold: at step 3 with the lever active but the spoon already found, this is
    // false and the test has nothing left to prove.
    return view.state == BONUS_STEP && (view.lever & PART_ACTIVE) != 0 && !Found(view.spoon);
}
} // namespace

TEST(WorkshopLeverRun, AClickWhileTheLeverMovesFindsNothing)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("workshop_lever"), "");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, false));

    LeverView view = ViewLever(driver);
    // Finds one object per round and stops at the first ready view, before another click could
    // take the spoon; 60 rounds bound the wait.
    for (int i = 0; i < 60 && !Ready(view); ++i)
    {
        const std::vector<ScreenPoint> parts = FindableParts(driver);
        // With nothing findable the round clicks nowhere but still plays its frames, giving the
        // scene time to move on.
        if (!parts.empty())
            driver.Click(parts.front().x, parts.front().y);
        ASSERT_TRUE(run.ToPlay(300));
        ASSERT_TRUE(run.Frames(30));
        view = ViewLever(driver);
    }
    // The panel's word that it is full read first.
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_PLAYING, 300));
    ASSERT_TRUE(run.Frames(30));
    // Frames have passed since the last view, so the flags and click places are taken afresh.
    view = ViewLever(driver);
    ASSERT_TRUE(Ready(view));

    driver.Click(view.leverPlace.x, view.leverPlace.y);
    // A single frame takes in the pull and leaves the lever still moving when the spoon is
    // clicked.
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Click(view.spoonPlace.x, view.spoonPlace.y);
    ASSERT_TRUE(driver.RunFrames(1));
    view = ViewLever(driver);
    EXPECT_TRUE(Found(view.lever));
    EXPECT_EQ(view.trigger, static_cast<int32_t>(LEVER));
    EXPECT_FALSE(Found(view.spoon));
    run.Picture("lever_moving");

    // Reads on before each frame so that a message does not hold up the riddle; if 600 frames are
    // not enough, the state check below fails.
    for (int i = 0; i < 600 && view.state != LEVEL_STATE_QUIZZ; ++i)
    {
        driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
        view = ViewLever(driver);
    }
    EXPECT_EQ(view.state, static_cast<uint32_t>(LEVEL_STATE_QUIZZ));
    EXPECT_FALSE(Found(view.spoon));
    EXPECT_EQ(driver.Quit(), 0);
}
