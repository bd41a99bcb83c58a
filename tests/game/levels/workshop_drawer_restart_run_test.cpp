// The workshop's drawer waits for the brass key and the magnifier: found both in timed play, it comes out;
// the stop button then starts the step again with both back in the room and the drawer gone, waiting for
// both once more.
#include "game/levels/hidden_objects_scene.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/playthrough_hud.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr uint32_t KEY = 5, LENS = 9, DRAWER = 15;

struct DrawerView
{
    uint32_t state = LEVEL_STATE_NOT_STARTED;
    uint32_t keyKind = 0;
    uint32_t key = 0, lens = 0, drawer = 0;
    uint16_t waiting = 0;
};

DrawerView ViewDrawer(CGameDriver& driver)
{
    DrawerView view;
    ReadScene(driver,
              [&view](CHiddenObjectsWorld*, CHiddenObjectsScene* scene)
              {
                  view.state = scene->m_nState;
                  view.keyKind = scene->m_pParts[KEY].m_nObjectKind;
                  view.key = scene->m_pParts[KEY].m_nFlags;
                  view.lens = scene->m_pParts[LENS].m_nFlags;
                  view.drawer = scene->m_pParts[DRAWER].m_nFlags;
                  const SceneParamTail& tail = scene->SceneParam()->m_tail;
                  view.waiting = DRAWER < tail.m_anWaiting.size() ? tail.m_anWaiting[DRAWER] : 0;
              });
    return view;
}

bool Found(uint32_t flags)
{
    return (flags & PART_FOUND) != 0;
}

// Where to click next: the key or the magnifier while its entry is listed, else the step's first
// findable object (which brings other names into the list).
ScreenPoint NextFind(CHiddenObjectsWorld* world)
{
    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
    for (uint32_t part : {KEY, LENS})
        if (scene->m_pParts[part].m_nObjectKind == scene->m_nState &&
            !Found(scene->m_pParts[part].m_nFlags) && scene->IsEntryShown(part))
            return SceneToScreen(world, scene->m_pParts[part].m_vCenter);
    const std::vector<ScreenPoint> parts = FindableParts(world);
    return parts.empty() ? ScreenPoint{-1, -1} : parts.front();
}
} // namespace

TEST(WorkshopDrawerRestartRun, TheStopButtonPutsTheDrawerBackToWaitForBothObjects)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("workshop_drawer_restart"), "");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, true));

    DrawerView view = ViewDrawer(driver);
    for (int i = 0; i < 80 && !(Found(view.key) && Found(view.lens)); ++i)
    {
        ScreenPoint place{-1, -1};
        driver.Do([&place](CHiddenObjectsWorld* world) { place = NextFind(world); });
        if (place.x >= 0)
            driver.Click(place.x, place.y);
        ASSERT_TRUE(run.ToPlay(200));
        ASSERT_TRUE(run.Frames(30));
        view = ViewDrawer(driver);
    }
    ASSERT_TRUE(Found(view.key) && Found(view.lens));
    const uint32_t step = view.state;
    EXPECT_EQ(step, view.keyKind);
    EXPECT_EQ(view.waiting, 0u);
    EXPECT_NE(view.drawer & PART_SHOWN, 0u);
    run.Picture("drawer_out");

    ASSERT_TRUE(ClickStopButton(run));
    ASSERT_TRUE(run.Frames(60));
    view = ViewDrawer(driver);
    EXPECT_EQ(view.state, step);
    EXPECT_FALSE(Found(view.key));
    EXPECT_FALSE(Found(view.lens));
    EXPECT_NE(view.key & PART_SHOWN, 0u);
    EXPECT_NE(view.lens & PART_SHOWN, 0u);
    EXPECT_EQ(view.waiting, 2u);
    EXPECT_EQ(view.drawer & PART_SHOWN, 0u);
    run.Picture("drawer_waiting_again");
    EXPECT_EQ(driver.Quit(), 0);
}
