// The workshop's opening message, three pages of one text, read by a newcomer who goes back: the
// previous button shows once a page lies before, turns back one page at a time, and the pages then
// read on to the end of the message.
#include "game/widgets/dialog_code.h"
#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Page
{
    GameState state = GAME_STATE_NONE;
    // The page's place in the message's text, -1 without a popup.
    long start = -1;
    std::u16string text;
};

Page ReadPage(CGameDriver& driver)
{
    Page page;
    driver.Do(
        [&page](CHiddenObjectsWorld* world)
        {
            page.state = world->m_nGameState;
            const CPopupText* popup = world->StatePopup();
            if (popup == nullptr || popup->m_szText == nullptr)
                return;
            page.start =
                popup->m_pPageStart != nullptr ? static_cast<long>(popup->m_pPageStart - popup->m_szText) : 0;
            page.text = popup->m_szPage != nullptr ? popup->m_szPage : u"";
        });
    return page;
}

// Frames until the page has shown whole.
void RevealWhole(CGameDriver& driver)
{
    for (int i = 0; i < 200; ++i)
    {
        bool shown = false;
        driver.Do(
            [&shown](CHiddenObjectsWorld* world)
            {
                const CPopupText* popup = world->StatePopup();
                shown = popup != nullptr && popup->m_nPopupState == POPUP_TEXT_SHOWN;
            });
        if (shown)
            return;
        ASSERT_TRUE(driver.RunFrames(1));
    }
    FAIL() << "the page never showed whole";
}

TEST(PopupPagesRun, TheOpeningMessageTurnsBackAPageAndReadsOnToItsEnd)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_PLAY));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_NEW_GAME));
    // Frames until the opening message shows its first page.
    Page first;
    for (int i = 0; i < 400 && first.start != 0; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        first = ReadPage(driver);
    }
    ASSERT_EQ(first.start, 0);
    // It shows over the loading; its next button comes once the level is loaded.
    for (int i = 0; i < 600 && !CMiniGameRun::IsNavButtonShown(driver, DIALOG_CODE_NEXT_EX); ++i)
        ASSERT_TRUE(driver.RunFrames(1));
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(RevealWhole(driver));
    first = ReadPage(driver);
    EXPECT_FALSE(CMiniGameRun::IsNavButtonShown(driver, DIALOG_CODE_PREVIOUS));

    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_NEXT_EX));
    ASSERT_NO_FATAL_FAILURE(RevealWhole(driver));
    const Page second = ReadPage(driver);
    ASSERT_GT(second.start, 0);
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_NEXT_EX));
    ASSERT_NO_FATAL_FAILURE(RevealWhole(driver));
    const Page third = ReadPage(driver);
    ASSERT_GT(third.start, second.start);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("popup_pages") + "third_page.png"));

    // Back one page, then back to the first: each shows again as it was.
    ASSERT_TRUE(CMiniGameRun::IsNavButtonShown(driver, DIALOG_CODE_PREVIOUS));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_PREVIOUS));
    ASSERT_NO_FATAL_FAILURE(RevealWhole(driver));
    Page back = ReadPage(driver);
    EXPECT_EQ(back.state, third.state);
    EXPECT_EQ(back.start, second.start);
    EXPECT_EQ(back.text, second.text);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("popup_pages") + "back_to_second_page.png"));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_PREVIOUS));
    ASSERT_NO_FATAL_FAILURE(RevealWhole(driver));
    back = ReadPage(driver);
    EXPECT_EQ(back.start, 0);
    EXPECT_EQ(back.text, first.text);

    // Read on from there: the message ends after its third page and the game plays.
    for (int press = 0; press < 3; ++press)
    {
        ASSERT_NO_FATAL_FAILURE(RevealWhole(driver));
        EXPECT_EQ(ReadPage(driver).state, third.state) << press;
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_NEXT_EX));
        ASSERT_TRUE(driver.RunFrames(1));
    }
    EXPECT_NE(ReadPage(driver).state, third.state);
    ASSERT_TRUE(driver.RunToPlaying(300));
    EXPECT_EQ(driver.Level(), 0);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
