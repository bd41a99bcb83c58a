// The library's panel as a player meets it: put away while the search runs, out with its two places as
// the teacup and the gift box are to be given, its hint pointing at the place of the picked object, a
// wrong place that says whose it is, its tab and its background clicked with an object in hand, the word
// and the drawer once both are given, and the panel gone with the step. Left by its arrow, the finished
// library comes back done and without the panel. With the developer flag, the developer view outlines
// the place that takes the object in hand in green. Checked by the game's state; pictures of each step.
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "game/levels/conditional_tooltip.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/hint.h"
#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/library_panel_plays.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace library_panel;

TEST(LibraryPanelRun, ThePanelComesOutForTheLibrarysObjectsAndGoesOnceTheyAreGiven)
{
    const std::string out = TestOutputFolder("library_panel");
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
    ASSERT_NO_FATAL_FAILURE(EnterLibrary(driver));

    // The search: the panel is away, the teacup and the gift box wait.
    EXPECT_EQ(ViewScene(driver).param, 0);
    EXPECT_TRUE(ViewPanel(driver).disabled);
    EXPECT_EQ(LibraryFlags(driver, TEACUP) & PART_ACTIVE, 0u);
    EXPECT_EQ(LibraryFlags(driver, GIFT_BOX) & PART_ACTIVE, 0u);
    EXPECT_TRUE(driver.SaveFrame(out + "search_without_panel.png"));
    ASSERT_NO_FATAL_FAILURE(PlaySearch(driver));

    // The giving: the panel's tab is out, its two places shown, the objects can be picked.
    ASSERT_TRUE(driver.RunFrames(30));
    PanelView panel = ViewPanel(driver);
    EXPECT_FALSE(panel.disabled);
    EXPECT_TRUE(panel.teacupPlace);
    EXPECT_TRUE(panel.boxPlace);
    EXPECT_NE(LibraryFlags(driver, TEACUP) & PART_ACTIVE, 0u);
    EXPECT_NE(LibraryFlags(driver, GIFT_BOX) & PART_ACTIVE, 0u);
    EXPECT_TRUE(driver.SaveFrame(out + "giving_panel_out.png"));

    // The hint, asked with the teacup in hand, points at the teacup's place over the panel.
    bool full = false;
    for (int i = 0; i < 900 && !full; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        driver.Do([&full](CHiddenObjectsWorld* world)
                  { full = world->Hint()->m_nTimerFrame == HINT_TIMER_FULL; });
    }
    ASSERT_TRUE(full);
    ASSERT_NO_FATAL_FAILURE(PickUp(driver, TEACUP));
    ClickHintDial(driver);
    ASSERT_TRUE(driver.RunFrames(20));
    const ScreenPoint place = PanelPlace(driver, TEACUP_PLACE);
    driver.Do(
        [&place](CHiddenObjectsWorld* world)
        {
            const CHint* hint = world->Hint();
            EXPECT_EQ(hint->m_nMarkerState, HINT_MARKER_SHOWN);
            EXPECT_EQ(hint->m_bMarkerOnTop, 1);
            const float bar = world->MenuBarWidth();
            EXPECT_NEAR(hint->m_vMarkerPosition[0] + bar, place.x, 2.0f);
            EXPECT_NEAR(hint->m_vMarkerPosition[1], place.y, 2.0f);
        });
    EXPECT_TRUE(driver.SaveFrame(out + "hint_at_the_teacups_place.png"));

    // The panel's background keeps it open with the teacup in hand.
    const float background[3] = {-130.0f, 250.0f, 0.0f};
    const ScreenPoint below = PanelPoint(driver, background);
    driver.Click(below.x, below.y);
    ASSERT_TRUE(driver.RunFrames(5));
    panel = ViewPanel(driver);
    EXPECT_EQ(panel.state, TOOLTIP_OPEN);
    EXPECT_EQ(panel.selection, MakePartRef(LIBRARY, TEACUP));

    // The gift box's place says whose it is and closes the panel; the teacup stays in hand.
    ASSERT_NO_FATAL_FAILURE(ClickPanel(driver, BOX_PLACE, 1));
    EXPECT_EQ(MessageShown(driver), BOX_PLACE_TEXT);
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_TRUE(driver.SaveFrame(out + "wrong_place.png"));
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_PLAYING, 200));
    ASSERT_TRUE(driver.RunFrames(15));
    panel = ViewPanel(driver);
    EXPECT_EQ(panel.state, TOOLTIP_CLOSED);
    EXPECT_EQ(panel.selection, MakePartRef(LIBRARY, TEACUP));
    EXPECT_FALSE(PartFound(driver, TEACUP));

    // The gift box picked, the teacup's place says so too; the tab closes the panel with it in hand.
    ASSERT_NO_FATAL_FAILURE(PickUp(driver, GIFT_BOX));
    ASSERT_NO_FATAL_FAILURE(ClickPanel(driver, TEACUP_PLACE, 1));
    EXPECT_EQ(MessageShown(driver), TEACUP_PLACE_TEXT);
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_PLAYING, 200));
    ASSERT_TRUE(driver.RunFrames(15));
    ASSERT_NO_FATAL_FAILURE(PickUp(driver, GIFT_BOX));
    ASSERT_NO_FATAL_FAILURE(ClickPanel(driver, PANEL_TAB));
    panel = ViewPanel(driver);
    EXPECT_EQ(panel.state, TOOLTIP_CLOSED);
    EXPECT_EQ(panel.selection, MakePartRef(LIBRARY, GIFT_BOX));

    // Both given: the word, the drawer, and the panel goes with the step.
    ASSERT_NO_FATAL_FAILURE(PickUp(driver, TEACUP));
    ASSERT_NO_FATAL_FAILURE(ClickPanel(driver, TEACUP_PLACE));
    EXPECT_TRUE(PartFound(driver, TEACUP));
    ASSERT_NO_FATAL_FAILURE(PickUp(driver, GIFT_BOX));
    ASSERT_NO_FATAL_FAILURE(ClickPanel(driver, BOX_PLACE, 1));
    EXPECT_EQ(MessageShown(driver), BOTH_GIVEN_TEXT);
    EXPECT_NE(LibraryFlags(driver, DRAWER) & PART_SHOWN, 0u);
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_TRUE(driver.SaveFrame(out + "both_given.png"));
    // The step ends once the gift box's entry has left the band.
    for (int i = 0; i < 300 && ViewScene(driver).state != LEVEL_STATE_DONE; ++i)
    {
        driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
    }
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_EQ(ViewScene(driver).state, LEVEL_STATE_DONE);
    EXPECT_TRUE(ViewPanel(driver).disabled);
    EXPECT_TRUE(driver.SaveFrame(out + "done_without_panel.png"));

    // Left for the garden, the library is finished: it comes back done, the drawer open, no panel.
    const ScreenPoint arrow = ScenePlace(driver, GARDEN_ARROW);
    driver.Click(arrow.x, arrow.y);
    ASSERT_NO_FATAL_FAILURE(Arrive(driver, GARDEN));
    driver.Do([](CHiddenObjectsWorld* world)
              { EXPECT_EQ(LevelOf<CHiddenObjectsScene>(world, LIBRARY)->m_nCurrentParam, 2u); });
    ASSERT_NO_FATAL_FAILURE(EnterLibrary(driver));
    EXPECT_EQ(ViewScene(driver).param, 2);
    EXPECT_EQ(ViewScene(driver).state, LEVEL_STATE_DONE);
    EXPECT_TRUE(ViewPanel(driver).disabled);
    EXPECT_NE(LibraryFlags(driver, DRAWER) & PART_SHOWN, 0u);
    EXPECT_EQ(LibraryFlags(driver, TEACUP) & PART_SHOWN, 0u);
    EXPECT_TRUE(driver.SaveFrame(out + "finished_library.png"));
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(LibraryPanelRun, TheDeveloperViewShowsThePlaceThatTakesTheObjectInHandInGreen)
{
    const std::string out = TestOutputFolder("library_panel");
    CGameDriver driver;
    driver.SetStartFlags(true, false, true, true);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.PlayLevel(LIBRARY));
    ASSERT_NO_FATAL_FAILURE(PlaySearch(driver));
    ASSERT_TRUE(driver.RunFrames(30));
    ASSERT_NO_FATAL_FAILURE(PickUp(driver, TEACUP));
    driver.Key(VK_F2);
    ASSERT_TRUE(driver.RunFrames(2));
    // The outline drawn along the top edge of a place: pixels of pure green.
    const CGameDriver::Frame frame = driver.ReadFrame();
    const auto greenOnTop = [&](uint32_t part)
    {
        const ScreenPoint centre = PanelPlace(driver, part);
        const ScreenPoint corner = PanelCorner(driver, part);
        int green = 0;
        for (int x = static_cast<int>(corner.x) + 4; x < static_cast<int>(2 * centre.x - corner.x) - 4; ++x)
            for (int y = static_cast<int>(corner.y) - 2; y <= static_cast<int>(corner.y) + 2; ++y)
                if (const auto pixel = frame.At(x, y))
                    green += (*pixel)[1] > (*pixel)[0] + 100 && (*pixel)[1] > (*pixel)[2] + 100 ? 1 : 0;
        return green;
    };
    EXPECT_GT(greenOnTop(TEACUP_PLACE), 40);
    EXPECT_EQ(greenOnTop(BOX_PLACE), 0);
    EXPECT_TRUE(driver.SaveFrame(out + "developer_view.png"));
    driver.Key(VK_F2);
    EXPECT_EQ(driver.Quit(), 0);
}
