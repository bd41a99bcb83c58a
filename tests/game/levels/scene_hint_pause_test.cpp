// The hint pauses once every toolbar entry of the scene is on its way out, before the entries are gone.
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

// Starts level 0 in normal play mode, waits until it is being played, then marks the toolbar's
// items as leaving by hand, updates the toolbar once and asks the scene about its hint. The scene
// and the toolbar are fetched after the wait, when the level is running.
TEST(SceneHintPause, TheHintPausesWhenNoToolbarEntryIsLive)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->GameData()->m_nPlayMode = PLAY_MODE_NORMAL;
            EXPECT_EQ(world->SelectLevel(0), RESULT_OK);
        });
    ASSERT_TRUE(driver.RunToPlaying(400));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            auto* scene = dynamic_cast<CHiddenObjectsScene*>(world->CurrentLevel());
            auto* toolbar = dynamic_cast<CToolbar*>(world->m_pToolbar);
            ASSERT_TRUE(scene != nullptr && toolbar != nullptr);
            ASSERT_FALSE(toolbar->m_aItems.empty());
            EXPECT_FALSE(scene->IsHintPaused());
            for (ToolbarItem& item : toolbar->m_aItems)
            {
                item.m_nState = TOOLBAR_ITEM_REMOVING;
                item.m_fProgress = 1.0f;
            }
            toolbar->Update();
            // The entries must still be counted here, otherwise the pause could come from an empty
            // toolbar instead.
            EXPECT_GT(toolbar->GetTotalCount(), 0u);
            EXPECT_TRUE(scene->IsHintPaused());
            EXPECT_TRUE(scene->IsHintDisabled());
        });
    EXPECT_EQ(driver.Quit(), 0);
}
