// The workshop hangs out the tab of its own panel only: the library's panel stays put away there, in a new
// game and in the game continued from the profile, and a click where its tab hangs in the library opens
// nothing. Checked by the tooltips' state; a picture of each.
#include "game/levels/tooltip.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t WORKSHOP = 0;
// The workshop's panel and the library's; each panel's part 1 is its tab.
constexpr uint32_t WORKSHOP_PANEL = 0, LIBRARY_PANEL = 1, TAB = 1;
// Where the library's tab hangs while its panel is closed.
constexpr float LIBRARY_TAB_X = 20.0f, LIBRARY_TAB_Y = 130.0f;

struct TabView
{
    bool disabled = true;
    uint32_t state = TOOLTIP_CLOSED;
    bool tabShown = false;
};

TabView ViewTab(CHiddenObjectsWorld* world, uint32_t tooltip)
{
    const auto* panel = static_cast<const CTooltip*>(world->m_ppTooltips[tooltip]);
    return {panel->m_bDisabled != 0, panel->m_nTooltipState,
            (panel->m_pParts[TAB].m_nFlags & PART_SHOWN) != 0};
}

// In the workshop: the workshop's tab out, the library's panel away and deaf to a click at its tab's place.
void ExpectOnlyTheWorkshopsTab(CGameDriver& driver, const std::string& picture)
{
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            ASSERT_EQ(world->m_nCurrentLevel, WORKSHOP);
            ASSERT_EQ(world->m_nTooltipCount, 2u);
            const TabView workshop = ViewTab(world, WORKSHOP_PANEL);
            EXPECT_FALSE(workshop.disabled);
            EXPECT_TRUE(workshop.tabShown);
            EXPECT_TRUE(ViewTab(world, LIBRARY_PANEL).disabled);
        });
    driver.Click(LIBRARY_TAB_X, LIBRARY_TAB_Y);
    ASSERT_TRUE(driver.RunFrames(15));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(ViewTab(world, LIBRARY_PANEL).state, TOOLTIP_CLOSED);
            EXPECT_EQ(ViewTab(world, WORKSHOP_PANEL).state, TOOLTIP_CLOSED);
        });
    EXPECT_TRUE(driver.SaveFrame(picture));
}
} // namespace

TEST(WorkshopTabsRun, OnlyTheWorkshopsOwnPanelHangsOutItsTab)
{
    const std::string out = TestOutputFolder("workshop_tabs");
    const TempDir kept;
    const std::string savedGames = kept.File("save");
    {
        CGameDriver driver;
        ASSERT_TRUE(driver.Start());
        ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
        ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheWorkshopsTab(driver, out + "new_game.png"));
        EXPECT_EQ(driver.Quit(), 0);
        driver.KeepSaves(savedGames);
    }

    CGameDriver again;
    again.UseSaves(savedGames);
    ASSERT_TRUE(again.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(again, MENU_ID_CONTINUE_GAME));
    ASSERT_TRUE(again.RunFrames(30));
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheWorkshopsTab(again, out + "continued.png"));
    EXPECT_EQ(again.Quit(), 0);
}
