// The library's panel left with an object in hand: the game continued from the profile still has it in
// hand, the object given before still in its place, and the other place takes it with the word and the
// drawer of both given.
#include "game/levels/conditional_tooltip.h"
#include "game/menus/menu_item.h"
#include "present/managed_part.h"
#include "tests/game/levels/library_panel_plays.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace library_panel;

TEST(LibraryPanelResumeRun, AnObjectInHandIsStillInHandOnceTheGameIsContinued)
{
    const std::string out = TestOutputFolder("library_panel_resume");
    const TempDir kept;
    const std::string savedGames = kept.File("save");
    {
        CGameDriver driver;
        ASSERT_TRUE(driver.Start());
        ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
        ASSERT_NO_FATAL_FAILURE(EnterLibrary(driver));
        ASSERT_NO_FATAL_FAILURE(PlaySearch(driver));
        ASSERT_TRUE(driver.RunFrames(30));
        ASSERT_NO_FATAL_FAILURE(PickUp(driver, TEACUP));
        ASSERT_NO_FATAL_FAILURE(ClickPanel(driver, TEACUP_PLACE));
        ASSERT_TRUE(PartFound(driver, TEACUP));
        ASSERT_NO_FATAL_FAILURE(PickUp(driver, GIFT_BOX));
        EXPECT_TRUE(driver.SaveFrame(out + "left_with_the_gift_box.png"));
        EXPECT_EQ(driver.Quit(), 0);
        driver.KeepSaves(savedGames);
    }

    CGameDriver again;
    again.UseSaves(savedGames);
    ASSERT_TRUE(again.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(again, MENU_ACTION_CONTINUE_GAME));
    ASSERT_TRUE(again.RunFrames(30));
    ASSERT_EQ(ViewScene(again).level, LIBRARY);
    EXPECT_EQ(ViewScene(again).param, 1);
    PanelView panel = ViewPanel(again);
    EXPECT_FALSE(panel.disabled);
    EXPECT_EQ(panel.selection, MakePartRef(LIBRARY, GIFT_BOX));
    EXPECT_TRUE(PartFound(again, TEACUP));
    EXPECT_FALSE(PartFound(again, GIFT_BOX));
    // The teacup's place stays taken, the gift box's waits.
    EXPECT_FALSE(panel.teacupPlace);
    EXPECT_TRUE(panel.boxPlace);

    if (panel.state != TOOLTIP_OPEN)
    {
        ASSERT_NO_FATAL_FAILURE(ClickPanel(again, PANEL_TAB));
    }
    ASSERT_EQ(ViewPanel(again).state, TOOLTIP_OPEN);
    EXPECT_TRUE(again.SaveFrame(out + "resumed_with_the_gift_box.png"));
    ASSERT_NO_FATAL_FAILURE(ClickPanel(again, BOX_PLACE, 1));
    EXPECT_EQ(MessageShown(again), BOTH_GIVEN_TEXT);
    EXPECT_TRUE(PartFound(again, GIFT_BOX));
    EXPECT_NE(LibraryFlags(again, DRAWER) & PART_SHOWN, 0u);
    ASSERT_TRUE(again.RunFrames(30));
    EXPECT_TRUE(again.SaveFrame(out + "both_given_after_the_resume.png"));
    EXPECT_EQ(again.Quit(), 0);
}
