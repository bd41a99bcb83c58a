// The sample game as it is shipped, with no file of the test's own: its start flags offer the online
// account from the main menu, its external settings offer the timed game on the play page, its data
// folder holds a splash screen for each of the first two logos, its archive the partner list, and its
// options page the legal texts.
#include "core/param.h"
#include "game/menus/menus.h"
#include "game/online/more_games_list.h"
#include "game/widgets/background.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// These ids pick out menu items by their position on the page. MENU_ID_PLAY, clicked below as
// well, comes from an included header.
constexpr uint32_t MENU_ID_ACCOUNT = 3;
constexpr uint32_t MENU_ID_NEW_TIMED_GAME = 0x0E;
constexpr uint32_t MENU_ID_OPTIONS = 7;
constexpr uint32_t MENU_ID_LEGALS = 0x2C;
} // namespace

// One session walks from the main menu to the account page, back to the main menu, then through
// the play page into a timed game. The flags are read first, so a missing item can be told apart
// from a setting that was not loaded.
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
    // Either page passes: the item may lead to the offer of an account or to the account page
    // itself. The page number is printed on failure.
    EXPECT_TRUE(account == MENU_PAGE_OFFER_ACCOUNT || account == MENU_PAGE_ACCOUNT) << account;
    EXPECT_TRUE(driver.SaveFrame(out + "account.png"));

    // The main page is set directly instead of through a button, so the way back is the same from
    // either account page. The fade has to end before the next click.
    driver.Do([](CHiddenObjectsWorld* world) { world->SetMenuPage(MENU_PAGE_MAIN); });
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ClickMenuItem(driver, MENU_ID_PLAY);
    ASSERT_EQ(CurrentMenuPage(driver), MENU_PAGE_PLAY);
    EXPECT_TRUE(driver.SaveFrame(out + "play_modes.png"));
    ClickMenuItem(driver, MENU_ID_NEW_TIMED_GAME);
    // The play mode is read only once play is reached, because the click on the item merely begins
    // the change of state.
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_nPlayMode, PLAY_MODE_TIMED); });
    EXPECT_TRUE(driver.SaveFrame(out + "timed_game.png"));
    EXPECT_EQ(driver.Quit(), 0);
}

// The logos are passed in order by one click each. Each pass of the loop therefore relies on the
// click that ended the pass before, and the wait for GAME_STATE_LOGO_3 relies on the second one.
TEST(ShippedPagesScriptedRun, BothSplashScreensOpenTheGameAndThePartnerListIsInTheArchive)
{
    const std::string out = TestOutputFolder("shipped_pages");
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    for (const GameState logo : {GAME_STATE_LOGO_1, GAME_STATE_LOGO_2})
    {
        ASSERT_TRUE(driver.RunUntil(logo, 10)) << "state " << driver.State();
        // Past the cross-fade from the logo before.
        ASSERT_TRUE(driver.RunFrames(20));
        driver.Do(
            [logo](CHiddenObjectsWorld* world)
            {
                const CBackground* background = world->Background();
                // A fatal assertion inside the lambda leaves the lambda alone. It keeps the null
                // pointer from being read below, while the test itself carries on with the
                // picture.
                ASSERT_NE(background, nullptr);
                EXPECT_EQ(background->m_abSplash[0], 1u);
                EXPECT_EQ(background->m_abSplash[1], 1u);
                // The index counts from the first logo, so GAME_STATE_LOGO_1 expects 0.
                EXPECT_EQ(background->m_nLogoShown, logo - GAME_STATE_LOGO_1);
                EXPECT_NE(background->m_pLogoTexture, nullptr);
            });
        // The state's number in the name keeps the two pictures apart in the folder that the tests
        // here share.
        EXPECT_TRUE(driver.SaveFrame(out + "splash_" + std::to_string(logo) + ".png"));
        // Mostly the picture's own colours, not one flat colour.
        const CGameDriver::Frame frame = driver.ReadFrame();
        ASSERT_FALSE(frame.rows.empty());
        // A point near the top left corner is compared with the middle of the picture; a screen
        // filled with one colour would give two equal values and fail.
        EXPECT_NE(frame.At(100, 100), frame.At(512, 384));
        driver.Click(512.0f, 384.0f);
    }
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_LOGO_3, 10)) << "state " << driver.State();
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            // The list belongs to the caller, which deletes it. Deleting a null pointer does
            // nothing, so a failed check needs no early return.
            CParam* partners = OpenArchiveList(world, PARTNERS_LIST_NAME);
            EXPECT_NE(partners, nullptr);
            delete partners;
        });
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(ShippedPagesScriptedRun, TheOptionsPageOffersTheLegalTexts)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_bLegals, 1u); });
    ClickMenuItem(driver, MENU_ID_OPTIONS);
    ASSERT_EQ(CurrentMenuPage(driver), MENU_PAGE_OPTIONS);
    ClickMenuItem(driver, MENU_ID_LEGALS);
    // The legal texts are a game state of their own and not a menu page, so the wait is on the
    // state here, where the options page was checked by its page.
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_LEGALS, 100)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunUntilFaded(100));
    // One line in the list is enough to pass; the wording is not compared.
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_NE(world->m_listTextLines.GetFirst(), nullptr); });
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("shipped_pages") + "legals.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
