// The legal page's web link as a player meets it: the text dragged up until the link shows, the link
// clicked, the quit page asking before the browser opens, and the player staying in the game.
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

TEST(LegalLinkRun, TheLinkDraggedIntoViewAndClickedAsksOnTheQuitPageAndCancelStaysInTheGame)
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
        driver.Press(512.0f, 600.0f);
        ASSERT_TRUE(driver.RunFrames(1));
        for (int step = 1; step <= 10; ++step)
        {
            const float y = 600.0f - 40.0f * static_cast<float>(step);
            PostMessageW(driver.Window(), WM_MOUSEMOVE, MK_LBUTTON,
                         static_cast<LPARAM>(static_cast<uint32_t>(y) << 16 | 512u));
            ASSERT_TRUE(driver.RunFrames(1));
        }
        driver.Release(512.0f, 200.0f);
        ASSERT_TRUE(driver.RunFrames(20));
    }
    ASSERT_LE(link.top + link.height, 577.0f);
    ASSERT_GE(link.top, 0.0f);
    EXPECT_EQ(driver.State(), GAME_STATE_LEGALS);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("legal_link") + "link_in_view.png"));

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
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("legal_link") + "quit_page.png"));

    // Cancelled: no page opens and the game goes on at the main page.
    ClickMenuItem(driver, MENU_ID_CANCEL);
    EXPECT_EQ(CurrentMenuPage(driver), MENU_PAGE_MAIN);
    EXPECT_TRUE(driver.Running());
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_szPendingWebPage[0], 0); });
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
