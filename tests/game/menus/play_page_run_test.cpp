// A player's way through the pause page and the play page: the menu bar's pause button, the pause page's
// resume and help items, a started game of each mode continued and erased from the play page, another
// profile slot chosen on the profiles page, and the main menu's web-site and social buttons.
#include "engine3d/container.h"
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
// These are bare item ids; one or'ed with a MENU_PART flag names a single part of the item, as in
// the erase click on a continue item.
constexpr uint32_t MENU_ID_PROFILES = 6;
constexpr uint32_t MENU_ID_NEW_TIMED_GAME = 0x0E;
constexpr uint32_t MENU_ID_CONTINUE_TIMED_GAME = 0x0F;
constexpr uint32_t MENU_ID_RESUME = 0x12;
constexpr uint32_t MENU_ID_HELP = 0x13;
constexpr uint32_t MENU_ID_CONFIRM = 0x40;

// Starts the game afresh for each test and waits at the main menu until the fade is over, so a
// test can click at once. The tests click containers, then read the page, the game state or the
// game data through the driver. TearDown also checks the exit code, even after a test stopped at a
// failed assertion.
class PlayPageRun : public testing::Test
{
protected:
    void SetUp() override
    {
        m_driver.SetStartFlags(false, false, true, true);
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    void ClickOn(uint32_t id) { ClickMenuContainer(m_driver, id); }

    void ClickPause() { ClickPauseButton(m_driver); }
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // argument.
    void QuitToPlayPage() { ::QuitToPlayPage(m_driver); }

    uint8_t Started(uint32_t mode)
    {
        uint8_t started = 0;
        m_driver.Do(
            [&](CHiddenObjectsWorld* world) {
                // The three slots of a mode lie together: mode 1 with slot 2 reads record 1 * 3 +
                // 2 = 5. The slot is the current one, so choosing another changes which record is
                // read.
                started =
                    world->GameData()->m_aProfiles[mode * 3 + world->GameData()->m_nProfileSlot].m_bStarted;
            });
        return started;
    }

    void Save(const std::string& name)
    {
        // One frame is run first so that the picture shows the present state. No fade is waited
        // for here; a caller that needs the finished page waits before calling.
        ASSERT_TRUE(m_driver.RunFrames(1));
        EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder("play_page") + name + ".png")) << name;
    }

    CGameDriver m_driver;
};

TEST_F(PlayPageRun, ThePauseButtonOpensThePausePageWhoseItemsResumeAndShowTheHelp)
{
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(m_driver, MENU_ID_NEW_GAME));
    ASSERT_TRUE(m_driver.ReadOnUntil(GAME_STATE_PLAYING, 300));
    ASSERT_NO_FATAL_FAILURE(ClickPause());
    Save("pause");
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_RESUME));
    EXPECT_TRUE(m_driver.RunUntil(GAME_STATE_PLAYING, 60)) << "state " << m_driver.State();

    ASSERT_NO_FATAL_FAILURE(ClickPause());
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_HELP));
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_TUTORIAL, 60)) << "state " << m_driver.State();
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    Save("help");
    // Help opened from the pause page leads back to play, not to the pause page.
    EXPECT_TRUE(m_driver.ReadOnUntil(GAME_STATE_PLAYING, 300)) << "state " << m_driver.State();
}

TEST_F(PlayPageRun, AStartedGameOfEachModeIsContinuedThenErasedFromThePlayPage)
{
    struct Mode
    {
        const char* name;
        uint32_t mode;
        uint32_t newItem;
        uint32_t continueItem;
        MenuPage erasePage;
    };
    const Mode modes[] = {
        {"normal", PLAY_MODE_NORMAL, MENU_ID_NEW_GAME, MENU_ID_CONTINUE_GAME, MENU_PAGE_ERASE_GAME},
        {"timed", PLAY_MODE_TIMED, MENU_ID_NEW_TIMED_GAME, MENU_ID_CONTINUE_TIMED_GAME,
         MENU_PAGE_ERASE_TIMED_GAME},
    };
    // Both modes run in the same game session, so each round must end on the main page, where the
    // next one begins.
    for (const Mode& mode : modes)
    {
        SCOPED_TRACE(mode.name);
        ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(m_driver, mode.newItem));
        ASSERT_NO_FATAL_FAILURE(QuitToPlayPage());
        EXPECT_EQ(Started(mode.mode), 1);
        // The started game is continued, then left again.
        ASSERT_NO_FATAL_FAILURE(ClickOn(mode.continueItem));
        ASSERT_TRUE(m_driver.RunToPlaying(400)) << "state " << m_driver.State();
        // Both modes share m_nPlayMode, so continuing must set it to the mode of the item clicked.
        m_driver.Do([&mode](CHiddenObjectsWorld* world)
                    { EXPECT_EQ(world->GameData()->m_nPlayMode, mode.mode); });
        Save(std::string("continued_") + mode.name);
        ASSERT_NO_FATAL_FAILURE(QuitToPlayPage());

        // The continued game's erase part asks first; the player confirms.
        ASSERT_NO_FATAL_FAILURE(ClickOn(mode.continueItem | MENU_PART_FOURTH));
        // The fourth part of the continue item opens a question page, a different one for each
        // mode, so a mix-up of the modes fails here.
        ASSERT_EQ(CurrentMenuPage(m_driver), mode.erasePage);
        Save(std::string("erase_") + mode.name);
        ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_CONFIRM));
        EXPECT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_PLAY);
        EXPECT_EQ(Started(mode.mode), 0);
        // x and y are not used afterwards; the result alone tells whether the page has the item.
        // After erasing, the new-game item is there and the continue item is gone.
        float x = 0.0f, y = 0.0f;
        EXPECT_TRUE(MenuContainerPlace(m_driver, mode.newItem, &x, &y));
        EXPECT_FALSE(MenuContainerPlace(m_driver, mode.continueItem, &x, &y));
        Save(std::string("erased_") + mode.name);
        ASSERT_NO_FATAL_FAILURE(ClickOn(DIALOG_CODE_CLOSE_EX));
        ASSERT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_MAIN);
    }
}

TEST_F(PlayPageRun, AnotherSlotClickedOnTheProfilesPageBecomesTheCurrentOne)
{
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_PROFILES));
    ASSERT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_PROFILES);
    const auto slot = [this]
    {
        uint32_t chosen = 0;
        m_driver.Do([&chosen](CHiddenObjectsWorld* world) { chosen = world->GameData()->m_nProfileSlot; });
        return chosen;
    };
    ASSERT_EQ(slot(), 0u);
    // Slot ids run on from MENU_ID_PROFILE_SLOT, so + 1 is slot index 1.
    ASSERT_NO_FATAL_FAILURE(ClickOn((MENU_ID_PROFILE_SLOT + 1) | MENU_PART_MAIN));
    EXPECT_EQ(slot(), 1u);
    EXPECT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_PROFILES);
    // The chosen slot has its rename pencil now, the first one not.
    float x = 0.0f, y = 0.0f;
    EXPECT_TRUE(MenuContainerPlace(m_driver, (MENU_ID_PROFILE_SLOT + 1) | MENU_PART_SECOND, &x, &y));
    EXPECT_FALSE(MenuContainerPlace(m_driver, MENU_ID_PROFILE_SLOT | MENU_PART_SECOND, &x, &y));
    Save("second_slot");
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_PROFILE_SLOT | MENU_PART_MAIN));
    EXPECT_EQ(slot(), 0u);
}

// A web button stores its address as pending and shows the quit page; cancelling there clears the
// address.
TEST_F(PlayPageRun, TheWebButtonsOfTheMainMenuAskOnTheQuitPage)
{
    struct Button
    {
        const char* name;
        GameButton button;
        const char16_t* address;
    };
    const Button buttons[] = {
        {"web_site", GAME_BUTTON_WEB_SITE, u"https://www.example.org/"},
        {"social_1", GAME_BUTTON_SOCIAL_1, u"https://social.example.com/first"},
        {"social_2", GAME_BUTTON_SOCIAL_2, u"https://social.example.com/second"},
    };
    for (const Button& button : buttons)
    {
        SCOPED_TRACE(button.name);
        float at[3] = {};
        bool shown = false;
        m_driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                C3DContainer* found = world->Menus()->m_pGameButtons->FindById(button.button);
                shown = found != nullptr && found->IsVisible();
                if (shown)
                    found->GetWorldPosition(at);
            });
        // Asserted out here because an ASSERT inside the lambda would end only the lambda, and the
        // click would then go to (0, 0).
        ASSERT_TRUE(shown);
        m_driver.Click(at[0], at[1]);
        ASSERT_TRUE(m_driver.RunFrames(2));
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
        EXPECT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_QUIT);
        m_driver.Do([&button](CHiddenObjectsWorld* world)
                    { EXPECT_EQ(std::u16string(world->GameData()->m_szPendingWebPage), button.address); });
        Save(std::string("asks_") + button.name);
        // Cancelled: nothing opens and the main page comes back.
        ASSERT_NO_FATAL_FAILURE(ClickOn(0x41));
        // The next round looks for its button on the main page, so cancelling has to lead back
        // there.
        EXPECT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_MAIN);
        m_driver.Do([](CHiddenObjectsWorld* world)
                    { EXPECT_EQ(world->GameData()->m_szPendingWebPage[0], 0); });
    }
}
} // namespace
