// The sample game as it is shipped, with no file of the test's own: its start flags offer the online
// account from the main menu, and its external settings offer the timed game on the play page.
#include "game/menus/menus.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr uint32_t MENU_ID_ACCOUNT = 3;
constexpr uint32_t MENU_ID_NEW_TIMED_GAME = 0x0E;
} // namespace

TEST(ShippedPagesScriptedRun, TheAccountAndTheTimedGameAreOfferedAsShipped)
{
    const std::string out = TestOutputFolder("shipped_pages");
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->GameData()->m_bOnlineScores, 1u);
            EXPECT_EQ(world->GameData()->m_bDeveloper, 0u);
            EXPECT_EQ(world->GameData()->m_bTimedMode, 1u);
        });
    EXPECT_TRUE(driver.SaveFrame(out + "main_menu.png"));

    ClickMenuItem(driver, MENU_ID_ACCOUNT);
    const MenuPage account = CurrentMenuPage(driver);
    EXPECT_TRUE(account == MENU_PAGE_OFFER_ACCOUNT || account == MENU_PAGE_ACCOUNT) << account;
    EXPECT_TRUE(driver.SaveFrame(out + "account.png"));

    driver.Do([](CHiddenObjectsWorld* world) { world->SetMenuPage(MENU_PAGE_MAIN); });
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ClickMenuItem(driver, MENU_ID_PLAY);
    ASSERT_EQ(CurrentMenuPage(driver), MENU_PAGE_PLAY);
    EXPECT_TRUE(driver.SaveFrame(out + "play_modes.png"));
    ClickMenuItem(driver, MENU_ID_NEW_TIMED_GAME);
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_nPlayMode, PLAY_MODE_TIMED); });
    EXPECT_TRUE(driver.SaveFrame(out + "timed_game.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
