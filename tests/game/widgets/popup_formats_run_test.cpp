// The pop-up texts as a player reads them: the jigsaw's skip page writes its minutes from the settings
// and a literal percent sign, and a speech bubble that comes while Ctrl is held shows whole at once.
#include "game/menus/menu_item.h"
#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "present/strings_manager.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t JIGSAW = 6;
constexpr int32_t WINTER_GARDEN = 2;
// The jigsaw's skip page.
constexpr int32_t SKIP_PAGE_TEXT = 195;

CPopupText* Popup(CHiddenObjectsWorld* world, CProfileMessageBox* CHiddenObjectsWorld::*popup)
{
    return dynamic_cast<CPopupText*>(world->*popup);
}

// The same words with the charset font, whose strings hold symbol indices, and with the TrueType font.
TEST(PopupFormatsRun, TheJigsawsSkipPageWritesItsMinutesWithEitherFont)
{
    for (const bool charset : {true, false})
    {
        SCOPED_TRACE(charset);
        CGameDriver driver;
        driver.SetStartFlags(false, false, true, charset);
        driver.m_szGameSettings = GameSettingsWith({{"SKIP_CHARGE_MINUTES", "7"}});
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.RunToMainMenu());
        driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                world->OnMenuAction(MENU_ACTION_NEW_GAME);
                EXPECT_EQ(world->SelectLevel(JIGSAW), RESULT_OK);
            });
        for (int i = 0; i < 400 && driver.State() != GAME_STATE_TUTORIAL; ++i)
        {
            driver.ReadOn();
            ASSERT_TRUE(driver.RunFrames(1));
        }
        ASSERT_EQ(driver.State(), GAME_STATE_TUTORIAL);
        // Return turns the pages up to the skip button's.
        std::u16string text;
        for (int press = 0; press < 20 && driver.State() == GAME_STATE_TUTORIAL; ++press)
        {
            driver.Do(
                [&text](CHiddenObjectsWorld* world)
                {
                    const CPopupText* popup = Popup(world, &CHiddenObjectsWorld::m_pPopupTuto);
                    if (popup->GetMessageId() != SKIP_PAGE_TEXT)
                        return;
                    std::u16string read = popup->m_szText;
                    if (world->m_nFontType == FONT_TYPE_CHARSET)
                        world->m_pStringsManager->DecodeSymbols(read.data());
                    text = read;
                });
            if (!text.empty())
                break;
            driver.Key(VK_RETURN);
            ASSERT_TRUE(driver.RunFrames(2));
        }
        EXPECT_EQ(
            text,
            u"The skip button (the jump arrow) finishes the puzzle for you. It is ready after 7 minutes, "
            u"when its ring is 100% full.");
        EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("popup_formats") +
                                     (charset ? "skip_page_charset.png" : "skip_page_truetype.png")));
        EXPECT_EQ(driver.Quit(), 0);
    }
}

// The garden's first message is said in a bubble, which fades in and writes itself letter by letter;
// with Ctrl held as it comes, it stands whole at once.
TEST(PopupFormatsRun, ABubbleThatComesWhileCtrlIsHeldShowsWholeAtOnce)
{
    for (const bool held : {false, true})
    {
        SCOPED_TRACE(held);
        CGameDriver driver;
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.RunToMainMenu());
        driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                world->OnMenuAction(MENU_ACTION_NEW_GAME);
                EXPECT_EQ(world->SelectLevel(WINTER_GARDEN), RESULT_OK);
            });
        if (held)
            driver.KeyDown(VK_CONTROL);
        for (int i = 0; i < 400 && driver.State() != GAME_STATE_LEVEL_MESSAGE; ++i)
        {
            driver.ReadOn();
            ASSERT_TRUE(driver.RunFrames(1));
        }
        ASSERT_EQ(driver.State(), GAME_STATE_LEVEL_MESSAGE);
        driver.Do(
            [held](CHiddenObjectsWorld* world)
            {
                const CPopupText* popup = Popup(world, &CHiddenObjectsWorld::m_pPopupIngame);
                ASSERT_NE(popup->m_nAnchor, -1);
                const std::u16string page = popup->m_szPage, shown = popup->m_szShown;
                ASSERT_FALSE(page.empty());
                if (held)
                {
                    EXPECT_EQ(popup->m_nPopupState, POPUP_TEXT_SHOWN);
                    EXPECT_EQ(shown, page);
                }
                else
                {
                    EXPECT_NE(popup->m_nPopupState, POPUP_TEXT_SHOWN);
                    EXPECT_LT(shown.size(), page.size());
                }
            });
        if (held)
            driver.KeyUp(VK_CONTROL);
        ASSERT_TRUE(driver.RunFrames(3));
        EXPECT_TRUE(
            driver.SaveFrame(TestOutputFolder("popup_formats") + (held ? "bubble_held.png" : "bubble.png")));
        EXPECT_EQ(driver.Quit(), 0);
    }
}
} // namespace
