// The library's bookmark and the cellar's rope as a player meets them: drawn large enough to be told
// apart, the rope under the lamp in the dark. Checked by the width that each takes on the screen; a
// picture of each.
#include "game/levels/hidden_objects_scene.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/library_panel_plays.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t CELLAR = 7;
constexpr uint32_t BOOKMARK_PART = 14, ROPE_PART = 15;

// The part's centre on the screen and the width that its picture takes across it.
float ShownWidth(CGameDriver& driver, uint32_t part, ScreenPoint* centre)
{
    float width = 0.0f;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            ASSERT_NE(scene, nullptr);
            *centre = SceneToScreen(world, scene->m_pParts[part].m_vCenter);
            for (float x = centre->x - 100.0f; x <= centre->x + 100.0f; x += 1.0f)
                if (!Failed(scene->HitTestPart(part, x, centre->y, nullptr, nullptr)))
                    width += 1.0f;
        });
    return width;
}
} // namespace

TEST(SmallObjectsRun, TheBookmarkAndTheRopeAreDrawnLargeEnoughToTell)
{
    const std::string out = TestOutputFolder("small_objects");
    ScreenPoint centre{};
    {
        CGameDriver driver;
        ASSERT_TRUE(driver.Start());
        ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
        ASSERT_NO_FATAL_FAILURE(library_panel::EnterLibrary(driver));
        EXPECT_GE(ShownWidth(driver, BOOKMARK_PART, &centre), 48.0f);
        EXPECT_TRUE(driver.SaveFrame(out + "library_bookmark.png"));
        EXPECT_EQ(driver.Quit(), 0);
    }
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.PlayLevel(CELLAR));
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_GE(ShownWidth(driver, ROPE_PART, &centre), 64.0f);
    // The lamp follows the pointer: held over the rope, it lights it.
    driver.Move(centre.x, centre.y + 10.0f, false);
    ASSERT_TRUE(driver.RunFrames(20));
    EXPECT_TRUE(driver.SaveFrame(out + "cellar_rope_in_the_lamp.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
