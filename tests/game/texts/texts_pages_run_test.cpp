// The credits and legal pages as a player meets them: the legal page's web link dragged into view and
// clicked, the quit page asking before the browser opens, and the player staying in the game; the credits
// dragged past their end, where they come round again, and back.
#include "core/world_private.h"
#include "game/menus/menus.h"
#include "game/texts/game_texts.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/user_types.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr uint32_t MENU_ID_OPTIONS = 7;
constexpr uint32_t MENU_ID_CREDITS = 0x2B;
constexpr uint32_t MENU_ID_LEGALS = 0x2C;
constexpr uint32_t MENU_ID_CANCEL = 0x41;

struct LinkPlace
{
    bool found = false;
    float x = 0.0f;
    float top = 0.0f;
    float height = 0.0f;
    std::u16string address;
};

// Where the legal text's marked line stands now.
LinkPlace FindLink(CGameDriver& driver)
{
    LinkPlace place;
    driver.Do(
        [&place](CHiddenObjectsWorld* world)
        {
            float y = world->m_fTextScroll;
            for (void* item = world->m_listTextLines.GetFirst(); item != nullptr;
                 item = world->m_listTextLines.GetNext())
            {
                const auto* line = static_cast<const TextLine*>(item);
                if (line->m_bMarked)
                {
                    place = {true, 0.1f * static_cast<float>(world->m_pPrivate->m_nVirtualWidth), y,
                             line->m_vSize[1], line->m_szLink};
                    return;
                }
                y += line->m_vSize[1];
            }
        });
    return place;
}

// The pointer pressed at the point, moved by the distance in ten steps with the button held, released.
void Drag(CGameDriver& driver, float x, float y, float dy)
{
    driver.Press(x, y);
    ASSERT_TRUE(driver.RunFrames(1));
    for (int step = 1; step <= 10; ++step)
    {
        const float at = y + dy * static_cast<float>(step) / 10.0f;
        PostMessageW(driver.Window(), WM_MOUSEMOVE, MK_LBUTTON,
                     static_cast<LPARAM>(static_cast<uint32_t>(at) << 16 | static_cast<uint32_t>(x)));
        ASSERT_TRUE(driver.RunFrames(1));
    }
    driver.Release(x, y + dy);
    ASSERT_TRUE(driver.RunFrames(20));
}

TEST(TextsPagesRun, TheLinkDraggedIntoViewAndClickedAsksOnTheQuitPageAndCancelStaysInTheGame)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ClickMenuItem(driver, MENU_ID_OPTIONS);
    ClickMenuItem(driver, MENU_ID_LEGALS);
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_LEGALS, 100)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunUntilFaded(100));

    // The text is dragged up until the link's line, the last, shows above the lowest quarter of the
    // screen, where the text stops.
    LinkPlace link = FindLink(driver);
    ASSERT_TRUE(link.found);
    EXPECT_EQ(link.address, u"https://games.example.com/vantermoorlock");
    for (int drag = 0; drag < 10 && link.top + link.height > 577.0f; ++drag, link = FindLink(driver))
    {
        ASSERT_NO_FATAL_FAILURE(Drag(driver, 512.0f, 600.0f, -400.0f));
    }
    ASSERT_LE(link.top + link.height, 577.0f);
    ASSERT_GE(link.top, 0.0f);
    EXPECT_EQ(driver.State(), GAME_STATE_LEGALS);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("texts_pages") + "link_in_view.png"));

    // A click on the link: the game asks first, the address kept for the browser.
    driver.Click(link.x + 40.0f, link.top + link.height / 2.0f);
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_MAIN_MENU, 60)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunUntilFaded(100));
    EXPECT_EQ(CurrentMenuPage(driver), MENU_PAGE_QUIT);
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(std::u16string(world->GameData()->m_szPendingWebPage),
                      u"https://games.example.com/vantermoorlock");
        });
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("texts_pages") + "quit_page.png"));

    // Cancelled: no page opens and the game goes on at the main page.
    ClickMenuItem(driver, MENU_ID_CANCEL);
    EXPECT_EQ(CurrentMenuPage(driver), MENU_PAGE_MAIN);
    EXPECT_TRUE(driver.Running());
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_szPendingWebPage[0], 0); });
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(TextsPagesRun, TheCreditsDraggedPastTheirEndComeRoundAgain)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ClickMenuItem(driver, MENU_ID_OPTIONS);
    ClickMenuItem(driver, MENU_ID_CREDITS);
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_CREDITS, 100)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunUntilFaded(100));

    struct Scroll
    {
        float top = 0.0f;
        float height = 0.0f;
        uint8_t firstPass = 1;
    };
    const auto read = [&driver]
    {
        Scroll scroll;
        driver.Do(
            [&scroll](CHiddenObjectsWorld* world) {
                scroll = {world->m_fTextScroll, world->m_vTextSize[1], world->m_bTextFirstPass};
            });
        return scroll;
    };
    ASSERT_EQ(read().firstPass, 1u);
    ASSERT_GT(read().height, 0.0f);

    // Up until the text's end is on the screen: the first pass is over and the start follows the end.
    for (int drag = 0; drag < 20 && read().firstPass; ++drag)
        ASSERT_NO_FATAL_FAILURE(Drag(driver, 512.0f, 700.0f, -600.0f));
    EXPECT_EQ(read().firstPass, 0u);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("texts_pages") + "credits_end.png"));

    // Down past the start: the end shows above it again.
    for (int drag = 0; drag < 20 && read().top <= 100.0f; ++drag)
        ASSERT_NO_FATAL_FAILURE(Drag(driver, 512.0f, 100.0f, 600.0f));
    EXPECT_GT(read().top, 100.0f);
    EXPECT_EQ(driver.State(), GAME_STATE_CREDITS);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("texts_pages") + "credits_round.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
