// The clock tower's two cogwheels as a player meets them in the band: one entry counts both, "2 x"
// before the name, and each find takes one off until the entry goes.
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/widgets/band_entries.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int32_t CLOCK_TOWER = 8;
// The cogwheel among the hidden objects and the second one, the tower's last part.
constexpr uint32_t COGWHEEL_PARTS[] = {11, 23};

// The cogwheels' entry, when the band shows it.
BandEntry CogwheelEntry(CHiddenObjectsWorld* world)
{
    const BandEntry entry = BandEntryOf(world, COGWHEEL_PARTS[0]);
    return entry.shown && entry.count != 0 ? entry : BandEntry{};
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
        // The entry takes the find off once the object has flown to it.
        const bool partFound = FindCounted(driver, COGWHEEL_PARTS[found], &entry);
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
            EXPECT_EQ(entry.count, 0u);
    }
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
