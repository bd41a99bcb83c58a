// The menu bar and the hint where the scene lacks what they offer: in the sliding puzzle, which cannot
// zoom, the zoom button shows its unavailable look, whose click the bar takes and which leaves the
// puzzle as it is, for a player as for the developer (whose skip finds no step to solve there); and once
// every hint is spent, the hint's dial charges no more and a click on it shows no marker.
#include "engine3d/container.h"
#include "game/widgets/hint.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t kSlidingLevel = 4;

std::string Output(const std::string& name)
{
    return TestOutputFolder("menubar_locked") + name;
}

// Whether the menu bar shows the button, and where.
bool BarButton(CGameDriver& driver, uint32_t id, float* at)
{
    bool shown = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            C3DContainer* button = world->Toolbar()->m_pButtonRoot->FindById(id);
            shown = button != nullptr && button->IsVisible();
            if (shown)
                button->GetWorldPosition(at);
        });
    return shown;
}

std::vector<uint16_t> Pieces(CGameDriver& driver)
{
    std::vector<uint16_t> pieces;
    driver.Do([&pieces](CHiddenObjectsWorld* world) { pieces = SlidingPieces(world, kSlidingLevel); });
    return pieces;
}

TEST(MenubarLockedRun, TheUnavailableZoomButtonIsTakenByTheBarAndLeavesThePuzzleAsItIs)
{
    for (const bool developer : {false, true})
    {
        SCOPED_TRACE(developer ? "developer" : "player");
        CGameDriver driver;
        if (developer)
            driver.SetStartFlags(true, false, true, true);
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kSlidingLevel, 7));
        float zoom[3] = {}, off[3] = {};
        EXPECT_FALSE(BarButton(driver, TOOLBAR_BUTTON_ZOOM, zoom));
        ASSERT_TRUE(BarButton(driver, TOOLBAR_BUTTON_ZOOM_OFF, off));
        const std::vector<uint16_t> before = Pieces(driver);
        ASSERT_FALSE(before.empty());

        // The bar takes the click: the puzzle beneath gets none, and the developer's skip finds no step
        // to solve in a puzzle.
        driver.Click(off[0], off[1]);
        ASSERT_TRUE(driver.RunFrames(30));
        EXPECT_EQ(driver.Level(), kSlidingLevel);
        EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
        EXPECT_EQ(Pieces(driver), before);
        EXPECT_TRUE(BarButton(driver, TOOLBAR_BUTTON_ZOOM_OFF, off));
        driver.Do([](CHiddenObjectsWorld* world) { EXPECT_TRUE(world->IsZoomDisabled()); });
        EXPECT_TRUE(driver.SaveFrame(Output(developer ? "developer_zoom_off.png" : "player_zoom_off.png")));
        EXPECT_EQ(driver.Quit(), 0);
    }
}

uint16_t HintsLeft(CGameDriver& driver)
{
    uint16_t count = 0;
    driver.Do([&count](CHiddenObjectsWorld* world) { count = world->Hint()->m_nCount; });
    return count;
}

TEST(MenubarLockedRun, OnceEveryHintIsSpentTheDialStaysEmptyAndShowsNoMarker)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
    const uint16_t start = HintsLeft(driver);
    ASSERT_GT(start, 0u);
    for (uint16_t spent = 0; spent < start; ++spent)
    {
        ASSERT_TRUE(RunToFullHint(driver)) << "hint " << spent;
        ClickHintDial(driver);
        ASSERT_TRUE(driver.RunFrames(1));
        EXPECT_EQ(HintsLeft(driver), start - spent - 1);
    }
    // The last marker fades out; the dial charges no more.
    for (int i = 0; i < 600; ++i)
    {
        driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
    }
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const CHint* hint = world->Hint();
            EXPECT_EQ(hint->m_fCharge, 0.0f);
            EXPECT_NE(hint->m_nTimerFrame, HINT_TIMER_FULL);
            EXPECT_EQ(hint->m_nMarkerState, HINT_MARKER_OFF);
        });
    ClickHintDial(driver);
    ASSERT_TRUE(driver.RunFrames(5));
    EXPECT_EQ(HintsLeft(driver), 0u);
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->Hint()->m_nMarkerState, HINT_MARKER_OFF); });
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    EXPECT_TRUE(driver.SaveFrame(Output("no_hints_left.png")));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
