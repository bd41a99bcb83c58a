// In the library both panels hang out their tabs: each panel open ends well clear of the other's tab,
// which stays in view, and the menu bar's buttons and the hint's dial stand clear of the screen's left
// edge. Checked by the panels' places, the tooltips' state and the frame's left columns; a picture of
// each panel open.
#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "game/levels/tooltip.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/library_panel_plays.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace library_panel;

namespace
{
constexpr uint32_t WORKSHOP_PANEL = 0, LIBRARY_PANEL = 1;
// Each panel's parts 0 and 1: its background and its tab.
constexpr uint32_t BACKGROUND = 0, TAB = 1;

struct Span
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// Where the tooltip's part is drawn now.
Span ShownSpan(CGameDriver& driver, uint32_t tooltip, uint32_t part)
{
    Span span;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            const auto* panel = static_cast<const CTooltip*>(world->m_ppTooltips[tooltip]);
            float minimum[3] = {}, maximum[3] = {}, a[3] = {}, b[3] = {};
            panel->m_pSceneObject->GetSubsetBoundingBox(part, minimum, maximum, 0);
            world->m_pPrivate->m_p3DMath->Vec3TransformPoint(a, minimum, panel->m_pSceneObject->GetMatrix());
            world->m_pPrivate->m_p3DMath->Vec3TransformPoint(b, maximum, panel->m_pSceneObject->GetMatrix());
            span = {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]), std::max(a[1], b[1])};
        });
    return span;
}

uint32_t PanelState(CGameDriver& driver, uint32_t tooltip)
{
    uint32_t state = TOOLTIP_CLOSED;
    driver.Do([&state, tooltip](CHiddenObjectsWorld* world)
              { state = static_cast<const CTooltip*>(world->m_ppTooltips[tooltip])->m_nTooltipState; });
    return state;
}

void ClickTab(CGameDriver& driver, uint32_t tooltip)
{
    const Span tab = ShownSpan(driver, tooltip, TAB);
    driver.Click((tab.left + tab.right) / 2.0f, (tab.top + tab.bottom) / 2.0f);
    ASSERT_TRUE(driver.RunFrames(30));
}

// The menu bar's wood: dark brown.
bool IsWood(const std::array<uint8_t, 3>& pixel)
{
    return pixel[0] < 80 && pixel[1] <= pixel[0] && pixel[2] < pixel[0] / 2 + 8;
}
} // namespace

TEST(LibraryTabsRun, EachPanelOpenEndsClearOfTheOthersTab)
{
    const std::string out = TestOutputFolder("library_tabs");
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
    ASSERT_NO_FATAL_FAILURE(EnterLibrary(driver));
    ASSERT_NO_FATAL_FAILURE(PlaySearch(driver));
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_TRUE(driver.SaveFrame(out + "both_tabs.png"));

    // The buttons and the dial down the menu bar leave its wood showing at the screen's left edge.
    const CGameDriver::Frame frame = driver.ReadFrame();
    for (const int y : {467, 554, 645, 738})
        for (int x = 0; x < 4; ++x)
        {
            const auto pixel = frame.At(x, y);
            ASSERT_TRUE(pixel.has_value());
            EXPECT_TRUE(IsWood(*pixel)) << x << ", " << y << ": " << int((*pixel)[0]) << " "
                                        << int((*pixel)[1]) << " " << int((*pixel)[2]);
        }

    // The workshop's panel open starts well below the library's tab.
    ASSERT_NO_FATAL_FAILURE(ClickTab(driver, WORKSHOP_PANEL));
    EXPECT_EQ(PanelState(driver, WORKSHOP_PANEL), TOOLTIP_OPEN);
    EXPECT_GE(ShownSpan(driver, WORKSHOP_PANEL, BACKGROUND).top -
                  ShownSpan(driver, LIBRARY_PANEL, TAB).bottom,
              20.0f);
    EXPECT_TRUE(driver.SaveFrame(out + "workshop_panel_open.png"));
    ASSERT_NO_FATAL_FAILURE(ClickTab(driver, WORKSHOP_PANEL));
    EXPECT_EQ(PanelState(driver, WORKSHOP_PANEL), TOOLTIP_CLOSED);

    // The library's panel open ends well above the workshop's tab, which still opens its panel.
    ASSERT_NO_FATAL_FAILURE(ClickTab(driver, LIBRARY_PANEL));
    EXPECT_EQ(PanelState(driver, LIBRARY_PANEL), TOOLTIP_OPEN);
    EXPECT_GE(ShownSpan(driver, WORKSHOP_PANEL, TAB).top -
                  ShownSpan(driver, LIBRARY_PANEL, BACKGROUND).bottom,
              20.0f);
    EXPECT_TRUE(driver.SaveFrame(out + "library_panel_open.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
