// Scripted runs of the two grid pages as a player opens them from the menus: the more-games page from
// the main page and the bonus page from the play page. Each checks what the grid shows and saves a
// picture.
#include "game/menus/more_bonus_page.h"
#include "game/menus/more_games_page.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr uint32_t MENU_ID_MORE_GAMES = 8;

void Save(CGameDriver& driver, const std::string& name)
{
    ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("menu_grid_pages") + name + ".png")) << name;
}
} // namespace

TEST(MenuGridPagesRun, TheMoreGamesPageShowsItsPictures)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));

    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_MORE_GAMES));
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_MORE_GAMES, 100));
    ASSERT_TRUE(driver.RunUntilFaded(100));
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_GT(world->m_pMoreGames->m_nGridPageCount, 0u); });
    Save(driver, "more_games");
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(MenuGridPagesRun, TheBonusPageShowsItsPictures)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());

    // The bonus games are offered once a game was completed.
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_aProfiles[0].m_bCompleted = 1; });
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_PLAY));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_MORE_BONUS));
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_MORE_BONUS, 100));
    ASSERT_TRUE(driver.RunUntilFaded(100));
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_GT(world->m_pMoreBonus->m_nGridPageCount, 0u); });
    Save(driver, "more_bonus");
    EXPECT_EQ(driver.Quit(), 0);
}
