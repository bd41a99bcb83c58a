#include "tests/game/levels/library_panel_plays.h"

#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

namespace library_panel
{
CConditionalTooltip* Panel(CHiddenObjectsWorld* world)
{
    return world->m_nTooltipCount > 1 ? dynamic_cast<CConditionalTooltip*>(world->m_ppTooltips[1]) : nullptr;
}

PanelView ViewPanel(CGameDriver& driver)
{
    PanelView view;
    driver.Do(
        [&view](CHiddenObjectsWorld* world)
        {
            const CConditionalTooltip* panel = Panel(world);
            ASSERT_NE(panel, nullptr);
            view = {panel->m_bDisabled != 0, panel->m_nTooltipState, panel->m_nSelection,
                    (panel->m_pParts[TEACUP_PLACE].m_nFlags & PART_SHOWN) != 0,
                    (panel->m_pParts[BOX_PLACE].m_nFlags & PART_SHOWN) != 0};
        });
    return view;
}

// The flags of a part of the library.
uint32_t LibraryFlags(CGameDriver& driver, uint32_t part)
{
    uint32_t flags = 0;
    driver.Do([&](CHiddenObjectsWorld* world)
              { flags = world->m_ppLevels[LIBRARY]->m_pParts[part].m_nFlags; });
    return flags;
}

ScreenPoint ScenePlace(CGameDriver& driver, uint32_t part)
{
    ScreenPoint place;
    driver.Do([&](CHiddenObjectsWorld* world)
              { place = SceneToScreen(world, world->CurrentLevel()->m_pParts[part].m_vCenter); });
    return place;
}

// A point of the panel's model where the panel is drawn now.
ScreenPoint PanelPoint(CGameDriver& driver, const float* point)
{
    ScreenPoint place;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            float screen[3];
            world->m_pPrivate->m_p3DMath->Vec3TransformPoint(screen, point,
                                                             Panel(world)->m_pSceneObject->GetMatrix());
            place = {screen[0], screen[1]};
        });
    return place;
}

// The centre of a part of the panel where it is drawn now.
ScreenPoint PanelPlace(CGameDriver& driver, uint32_t part)
{
    float centre[3] = {};
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            float minimum[3] = {}, maximum[3] = {};
            Panel(world)->m_pSceneObject->GetSubsetBoundingBox(part, minimum, maximum, 0);
            for (int i = 0; i < 3; ++i)
                centre[i] = (minimum[i] + maximum[i]) / 2;
        });
    return PanelPoint(driver, centre);
}

// The top left corner of a part of the panel where it is drawn now.
ScreenPoint PanelCorner(CGameDriver& driver, uint32_t part)
{
    float minimum[3] = {}, maximum[3] = {};
    driver.Do([&](CHiddenObjectsWorld* world)
              { Panel(world)->m_pSceneObject->GetSubsetBoundingBox(part, minimum, maximum, 0); });
    return PanelPoint(driver, minimum);
}

// A click on the scene's object, then frames until its panel has opened with it (its tutorial page read
// the first time).
void PickUp(CGameDriver& driver, uint32_t part)
{
    const ScreenPoint place = ScenePlace(driver, part);
    driver.Click(place.x, place.y);
    ASSERT_TRUE(driver.RunFrames(1));
    ASSERT_TRUE(driver.RunToPlaying(300));
    for (int i = 0; i < 30 && ViewPanel(driver).state != TOOLTIP_OPEN; ++i)
        ASSERT_TRUE(driver.RunFrames(1));
    const PanelView panel = ViewPanel(driver);
    ASSERT_EQ(panel.state, TOOLTIP_OPEN);
    ASSERT_EQ(panel.selection, MakePartRef(LIBRARY, static_cast<uint16_t>(part)));
}

void ClickPanel(CGameDriver& driver, uint32_t part, int frames)
{
    const ScreenPoint place = PanelPlace(driver, part);
    driver.Click(place.x, place.y);
    ASSERT_TRUE(driver.RunFrames(frames));
}

// The message that the game shows once the state comes (-1 none).
int32_t MessageShown(CGameDriver& driver)
{
    if (!driver.RunUntil(GAME_STATE_LEVEL_MESSAGE, 60))
        return -1;
    return InGameMessageId(driver);
}

// The library's search, one listed object at a time, until its second param starts.
void PlaySearch(CGameDriver& driver)
{
    for (int guard = 0; guard < 40 && ViewScene(driver).param == 0; ++guard)
    {
        const std::vector<ScreenPoint> targets = FindableParts(driver);
        if (!targets.empty())
            driver.Click(targets.front().x, targets.front().y);
        ASSERT_TRUE(driver.RunFrames(30));
        ASSERT_TRUE(driver.RunToPlaying(300));
    }
    ASSERT_EQ(ViewScene(driver).param, 1);
}

// Frames until the level that the game goes to plays.
void Arrive(CGameDriver& driver, int32_t level)
{
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 300));
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_TRUE(driver.RunFrames(30));
    ASSERT_EQ(ViewScene(driver).level, level);
}

// The library reached as an arrow leads there.
void EnterLibrary(CGameDriver& driver)
{
    driver.Do([](CHiddenObjectsWorld* world) { ASSERT_EQ(world->SelectLevel(LIBRARY), RESULT_OK); });
    Arrive(driver, LIBRARY);
}
} // namespace library_panel
