// The workshop's wisp met as a player meets it: a click on it while the collection is searched finds
// nothing; it is found while the extra objects are searched, and once the scene is done when it was left
// until then. Found, it fades away.
#include "game/levels/hidden_objects_scene.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_plays.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
constexpr uint32_t WISP = 12;
constexpr int32_t DONE_PARAM = 1;
constexpr int EXTRAS_STEP = 1;

struct WispView
{
    uint32_t flags = 0;
    uint32_t sceneState = LEVEL_STATE_NOT_STARTED;
    int32_t param = -1;
};

WispView ViewWisp(CGameDriver& driver)
{
    WispView view;
    driver.Do(
        [&view](CHiddenObjectsWorld* world)
        {
            if (const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel()))
            {
                view.flags = scene->m_pParts[WISP].m_nFlags;
                view.sceneState = scene->m_nState;
                view.param = static_cast<int32_t>(scene->m_nCurrentParam);
            }
        });
    return view;
}

// A click where the wisp is drawn, a few frames played after it.
void ClickWisp(CGameDriver& driver)
{
    ScreenPoint place{-1, -1};
    driver.Do(
        [&place](CHiddenObjectsWorld* world)
        {
            if (const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel()))
                place = SceneToScreen(world, scene->m_pParts[WISP].m_vCenter);
        });
    ASSERT_GE(place.x, 0.0f);
    driver.Click(place.x, place.y);
    ASSERT_TRUE(driver.RunFrames(2));
}

// Found, the wisp is on its way out of the picture.
void ExpectFoundAndFading(const WispView& view)
{
    EXPECT_NE(view.flags & PART_FOUND, 0u);
    EXPECT_NE(view.flags & (PART_FADING_OUT | PART_SHOWN), PART_SHOWN) << view.flags;
}

class WorkshopWispRun : public testing::Test
{
protected:
    void Begin(const std::string& folder)
    {
        ASSERT_TRUE(m_driver.Start());
        m_run.emplace(m_driver, TestOutputFolder(folder), "");
        ASSERT_NO_FATAL_FAILURE(StartNewGame(*m_run, false));
    }
    // The search played without a click on the wisp and the riddle answered: the scene is done.
    void BeginDone(const std::string& folder)
    {
        ASSERT_NO_FATAL_FAILURE(Begin(folder));
        PlaySearchSteps(m_driver, "", {});
        ASSERT_EQ(ViewWisp(m_driver).sceneState, LEVEL_STATE_QUIZZ);
        ASSERT_TRUE(m_run->Frames(12));
        ASSERT_NO_FATAL_FAILURE(AnswerQuizz(m_driver, true));
        ASSERT_TRUE(m_run->ToPlay(300));
    }
    CPlaythroughRun& Run() { return *m_run; }

private:
    CGameDriver m_driver;
    std::optional<CPlaythroughRun> m_run;
};
} // namespace

TEST_F(WorkshopWispRun, ItIsFoundOnlyInTheStepThatSeeksIt)
{
    ASSERT_NO_FATAL_FAILURE(Begin("workshop_wisp"));
    CPlaythroughRun& run = Run();
    CGameDriver& driver = run.Driver();
    std::optional<WispView> missed, found;
    PlaySearchSteps(driver, "",
                    [&](int steps)
                    {
                        if (steps == 0 && !missed)
                        {
                            ClickWisp(driver);
                            missed = ViewWisp(driver);
                        }
                        if (steps == EXTRAS_STEP && !found)
                        {
                            ClickWisp(driver);
                            found = ViewWisp(driver);
                            run.Frames(10);
                            run.Picture("wisp_found_with_the_extras");
                        }
                    });
    ASSERT_TRUE(missed);
    EXPECT_EQ(missed->flags & PART_FOUND, 0u);
    EXPECT_NE(missed->flags & PART_SHOWN, 0u);
    EXPECT_EQ(missed->sceneState, 0u);
    ASSERT_TRUE(found);
    ExpectFoundAndFading(*found);
    EXPECT_EQ(found->sceneState, static_cast<uint32_t>(EXTRAS_STEP));
    EXPECT_EQ(driver.Quit(), 0);
}

TEST_F(WorkshopWispRun, LeftUntilTheSceneIsDoneItIsFoundThen)
{
    ASSERT_NO_FATAL_FAILURE(BeginDone("workshop_wisp_done"));
    CPlaythroughRun& run = Run();
    CGameDriver& driver = run.Driver();

    const WispView done = ViewWisp(driver);
    EXPECT_EQ(done.param, DONE_PARAM);
    EXPECT_EQ(done.sceneState, static_cast<uint32_t>(LEVEL_STATE_DONE));
    EXPECT_EQ(done.flags & PART_FOUND, 0u);
    ASSERT_NO_FATAL_FAILURE(ClickWisp(driver));
    const WispView after = ViewWisp(driver);
    ExpectFoundAndFading(after);
    EXPECT_EQ(after.sceneState, static_cast<uint32_t>(LEVEL_STATE_DONE));
    run.Frames(10);
    run.Picture("wisp_found_once_done");
    EXPECT_EQ(driver.Quit(), 0);
}
