// A scripted run through the tutorial pages of the sample's mini-games, as a newcomer reads them: every
// press of Return shows the next page (the sample's pages each fit one pop-up page), none shows a page
// twice, and every button the level then shows in play has a page that pictures it. Each page's picture
// is saved.
#include "game/menus/menu_item.h"
#include "game/minigames/minigame_buttons.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
struct TutorialCase
{
    const char* name;
    int32_t level;
};

uint32_t TutorialPage(CGameDriver& driver)
{
    uint32_t page = 0;
    driver.Do([&page](CHiddenObjectsWorld* world) { page = world->GameData()->m_nTutorialPage; });
    return page;
}

// The large tutorial pictures of the game buttons that show now.
void AddTutorialButtons(CGameDriver& driver, std::set<uint32_t>* shown)
{
    for (uint32_t id = MINIGAME_BUTTON_TUTORIAL_RESET; id <= MINIGAME_BUTTON_TUTORIAL_RESET + 6; ++id)
        if (CMiniGameRun::IsGameButtonShown(driver, id))
            shown->insert(id);
}
} // namespace

TEST(MiniGameTutorialRun, EveryReturnShowsTheNextPage)
{
    const TutorialCase cases[] = {{"match3", 3}, {"sliding", 4}, {"shoot", 5}, {"jigsaw", 6}};
    for (const TutorialCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGameDriver driver;
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.RunToMainMenu());
        driver.Do(
            [&c](CHiddenObjectsWorld* world)
            {
                world->OnMenuAction(MENU_ACTION_NEW_GAME);
                EXPECT_EQ(world->SelectLevel(c.level), RESULT_OK);
            });
        // The level's intro read on, up to its tutorial.
        for (int i = 0; i < 400 && driver.State() != GAME_STATE_TUTORIAL; ++i)
        {
            if (driver.State() != GAME_STATE_TUTORIAL)
                driver.ReadOn();
            ASSERT_TRUE(driver.RunFrames(1));
        }
        ASSERT_EQ(driver.State(), GAME_STATE_TUTORIAL);
        ASSERT_EQ(driver.Level(), c.level);
        ASSERT_TRUE(driver.RunUntilFaded(100));
        EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("minigame_tutorial") + c.name + "_first.png"));

        std::vector<uint32_t> pages = {TutorialPage(driver)};
        std::set<uint32_t> pictured;
        AddTutorialButtons(driver, &pictured);
        for (int press = 0; press < 20; ++press)
        {
            driver.Key(VK_RETURN);
            ASSERT_TRUE(driver.RunFrames(2));
            if (driver.State() != GAME_STATE_TUTORIAL)
                break;
            const uint32_t page = TutorialPage(driver);
            EXPECT_GT(page, pages.back()) << "page " << page << " shown again";
            pages.push_back(page);
            AddTutorialButtons(driver, &pictured);
            EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("minigame_tutorial") + c.name + "_page_" +
                                         std::to_string(page) + ".png"));
        }
        EXPECT_GE(pages.size(), 2u);
        ASSERT_TRUE(driver.RunUntil(GAME_STATE_PLAYING, 30));
        ASSERT_TRUE(driver.RunUntilFaded(100));
        ASSERT_TRUE(driver.RunFrames(1));
        // Each button in play (an even id and its odd other look) is pictured by one tutorial page.
        for (uint32_t id = MINIGAME_BUTTON_RESET; id < MINIGAME_BUTTON_TUTORIAL_RESET; ++id)
        {
            if (CMiniGameRun::IsGameButtonShown(driver, id))
            {
                EXPECT_EQ(pictured.count(MINIGAME_BUTTON_TUTORIAL_RESET + id / 2), 1u)
                    << "game button " << id << " is not explained by the tutorial";
            }
        }
        EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("minigame_tutorial") + c.name + "_play.png"));
        EXPECT_EQ(driver.Quit(), 0);
    }
}
