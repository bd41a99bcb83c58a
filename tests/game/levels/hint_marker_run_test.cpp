// The hint's marker in the workshop as a player meets it: after a spent hint, one click on the hinted
// object finds it and one click on the objective button opens the objective, and each of those clicks
// also starts the marker's fade. Checked by the game's state; pictures of each step are saved.
#include "engine3d/container.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/hint.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
HintMarkerState MarkerState(CGameDriver& driver)
{
    HintMarkerState state = HINT_MARKER_OFF;
    driver.Do([&state](CHiddenObjectsWorld* world) { state = world->Hint()->m_nMarkerState; });
    return state;
}
} // namespace

TEST(HintMarkerRun, OneClickAfterAHintFadesTheMarkerAndDoesWhatItWouldDoWithoutOne)
{
    const std::string out = TestOutputFolder("hint_marker");
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
    ASSERT_EQ(ViewScene(driver).level, 0);

    // The hinted object, clicked once while the marker is over it.
    ScreenPoint place;
    const uint32_t part = SpendHint(driver, &place);
    ASSERT_NE(part, SCENE_NO_PART);
    ASSERT_EQ(MarkerState(driver), HINT_MARKER_SHOWN);
    EXPECT_TRUE(driver.SaveFrame(out + "marker_over_object.png"));
    driver.Click(place.x, place.y);
    ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_TRUE(PartFound(driver, part));
    EXPECT_EQ(MarkerState(driver), HINT_MARKER_FADING_OUT);
    EXPECT_TRUE(driver.SaveFrame(out + "object_found_marker_fading.png"));
    ASSERT_TRUE(driver.RunToPlaying(300));

    // The objective button, clicked once while the next hint's marker shows.
    ASSERT_NE(SpendHint(driver, &place), SCENE_NO_PART);
    ASSERT_EQ(MarkerState(driver), HINT_MARKER_SHOWN);
    float button[3] = {};
    driver.Do(
        [&button](CHiddenObjectsWorld* world)
        { world->Toolbar()->m_pButtonRoot->FindById(TOOLBAR_BUTTON_OBJECTIVE)->GetWorldPosition(button); });
    driver.Click(button[0], button[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(MarkerState(driver), HINT_MARKER_FADING_OUT);
    EXPECT_TRUE(driver.RunUntil(GAME_STATE_OBJECTIVE, 2));
    ASSERT_TRUE(driver.RunFrames(40));
    EXPECT_TRUE(driver.SaveFrame(out + "objective_open.png"));
    // The fade goes on once play does.
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_PLAYING, 100));
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_EQ(MarkerState(driver), HINT_MARKER_OFF);
    EXPECT_TRUE(driver.SaveFrame(out + "back_to_play_marker_gone.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
