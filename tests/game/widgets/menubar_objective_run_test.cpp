// The menu bar's objective button in a scene that gives no objective: the button shows its off picture,
// and a click on it opens nothing and leaves the search going.
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/widgets/menubar_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t LIBRARY = 1;

TEST(MenubarObjectiveRun, WithoutAnObjectiveTheButtonIsOffAndAClickOpensNothing)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.PlayLevel(LIBRARY));
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_nObjectiveMessage, -1); });
    float at[3] = {};
    EXPECT_FALSE(BarButton(driver, TOOLBAR_BUTTON_OBJECTIVE, at));
    ASSERT_TRUE(BarButton(driver, TOOLBAR_BUTTON_OBJECTIVE_OFF, at));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("menubar") + "objective_off.png"));
    ASSERT_NO_FATAL_FAILURE(ClickBarButton(driver, TOOLBAR_BUTTON_OBJECTIVE_OFF));
    ASSERT_TRUE(driver.RunFrames(20));
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    EXPECT_EQ(driver.Level(), LIBRARY);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
