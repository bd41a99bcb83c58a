// The clock tower's two cogwheels as a player meets them in the band: one entry counts both, "2 x"
// before the name, and each find takes one off until the entry goes.
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
constexpr int32_t CLOCK_TOWER = 8;
// The cogwheel among the hidden objects and the second one, the tower's last part.
constexpr uint32_t COGWHEEL_PARTS[] = {11, 23};

struct BandEntry
{
    bool listed = false;
    uint32_t count = 0;
    std::u16string text;
    std::u16string name;
};

BandEntry CogwheelEntry(CHiddenObjectsWorld* world)
{
    BandEntry entry;
    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
    CToolbar* toolbar = world->Toolbar();
    if (scene == nullptr || toolbar == nullptr)
        return entry;
    // The band names only the entries it shows; the others wait their turn.
    if (!scene->IsEntryShown(COGWHEEL_PARTS[0]))
        return entry;
    const uint32_t id = scene->m_pParts[COGWHEEL_PARTS[0]].m_nObjectId;
    for (const ToolbarItem& item : toolbar->m_aItems)
    {
        if (item.m_nStringId != id || item.m_nCount == 0)
            continue;
        WCHAR text[256];
        toolbar->ItemText(item, text, 256);
        entry = {true, item.m_nCount, text, world->m_pStringsManager->GetGameString(item.m_nStringId)};
    }
    return entry;
}

TEST(ClockTowerBandRun, OneEntryCountsBothCogwheelsAndEachFindTakesOneOff)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.PlayLevel(CLOCK_TOWER));
    ASSERT_TRUE(driver.RunFrames(30));
    ASSERT_EQ(driver.Level(), CLOCK_TOWER);
    const std::string folder = TestOutputFolder("clock_tower_band");

    // Other objects are found until the band lists the cogwheels.
    BandEntry entry;
    for (int finds = 0; finds < 12; ++finds)
    {
        std::vector<ScreenPoint> findable;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                entry = CogwheelEntry(world);
                findable = FindableParts(world);
            });
        if (entry.listed || findable.empty())
            break;
        driver.Click(findable[0].x, findable[0].y);
        ASSERT_TRUE(driver.RunFrames(40));
    }
    ASSERT_TRUE(entry.listed);
    EXPECT_EQ(entry.count, 2u);
    EXPECT_EQ(entry.text, u"2 x " + entry.name);
    EXPECT_TRUE(driver.SaveFrame(folder + "two_cogwheels.png"));

    for (uint32_t found = 0; found < 2; ++found)
    {
        ScreenPoint at;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
                at = SceneToScreen(world, scene->m_pParts[COGWHEEL_PARTS[found]].m_vCenter);
            });
        driver.Click(at.x, at.y);
        // The entry takes the find off once the object has flown to it.
        bool partFound = false;
        for (int frame = 0; frame < 240 && (entry.listed && entry.count == 2 - found); ++frame)
        {
            ASSERT_TRUE(driver.RunFrames(1));
            driver.Do(
                [&](CHiddenObjectsWorld* world)
                {
                    entry = CogwheelEntry(world);
                    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
                    partFound = (scene->m_pParts[COGWHEEL_PARTS[found]].m_nFlags & PART_FOUND) != 0;
                });
        }
        EXPECT_TRUE(partFound || found == 1) << "cogwheel " << found;
        if (found == 0)
        {
            // One left: the name alone.
            EXPECT_TRUE(entry.listed);
            EXPECT_EQ(entry.count, 1u);
            EXPECT_EQ(entry.text, entry.name);
            EXPECT_TRUE(driver.SaveFrame(folder + "one_cogwheel_left.png"));
        }
        else
            EXPECT_FALSE(entry.listed);
    }
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
