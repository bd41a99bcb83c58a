// The band as a player meets it: the winter garden's two chestnuts make one picture entry counted "2 x"
// that each find counts down until it goes; the first scene's band, wider than its space, springs back
// inside its ends after a drag past either end.
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/toolbar.h"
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
constexpr int32_t WINTER_GARDEN = 2;
// The garden's chestnut among the hidden objects and the second one, the garden's last part.
constexpr uint32_t CHESTNUT_PARTS[] = {12, 26};

// Frames until the garden's opening sway is over and the scene takes clicks.
bool WaitForTheSway(CGameDriver& driver)
{
    for (int frame = 0; frame < 300; ++frame)
    {
        float sway = 1.0f;
        driver.Do([&sway](CHiddenObjectsWorld* world)
                  { sway = HiddenObjectsSceneOf(world->CurrentLevel())->m_fSway; });
        if (sway == 0.0f)
            return true;
        if (!driver.RunFrames(1))
            return false;
    }
    return false;
}

TEST(BandCountsRun, TwoAlikeObjectsMakeOneCountedPictureThatEachFindCountsDown)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.PlayLevel(WINTER_GARDEN));
    ASSERT_TRUE(WaitForTheSway(driver));
    const std::string folder = TestOutputFolder("band_counts");

    BandEntry entry;
    // The old map first, then other objects until the band shows the chestnuts; each find's entry fades
    // out before the next one comes in.
    for (int finds = 0; finds < 15 && !entry.shown; ++finds)
    {
        bool clicked = false;
        for (int frame = 0; frame < 300 && !clicked && !entry.shown; ++frame)
        {
            std::vector<ScreenPoint> findable;
            ScreenPoint chestnut[2];
            driver.Do(
                [&](CHiddenObjectsWorld* world)
                {
                    entry = BandEntryOf(world, CHESTNUT_PARTS[0]);
                    findable = FindableParts(world);
                    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
                    for (int i = 0; i < 2; ++i)
                        chestnut[i] = SceneToScreen(world, scene->m_pParts[CHESTNUT_PARTS[i]].m_vCenter);
                });
            const auto isChestnut = [&chestnut](const ScreenPoint& at)
            {
                return (at.x == chestnut[0].x && at.y == chestnut[0].y) ||
                       (at.x == chestnut[1].x && at.y == chestnut[1].y);
            };
            for (const ScreenPoint& at : findable)
                if (!entry.shown && !clicked && !isChestnut(at))
                {
                    driver.Click(at.x, at.y);
                    clicked = true;
                }
            ASSERT_TRUE(driver.State() == GAME_STATE_PLAYING ? driver.RunFrames(1)
                                                             : driver.RunToPlaying(300));
        }
    }
    ASSERT_TRUE(entry.shown);
    EXPECT_EQ(entry.count, 2u);
    // Beside a picture the count stands alone.
    EXPECT_EQ(entry.text, u"2 x ");
    driver.Do([](CHiddenObjectsWorld* world)
              { EXPECT_EQ(world->Toolbar()->m_nDisplayMode, TOOLBAR_MODE_IMAGES_AND_TEXTS); });
    EXPECT_TRUE(driver.SaveFrame(folder + "two_chestnuts.png"));

    for (uint32_t found = 0; found < 2; ++found)
    {
        SCOPED_TRACE(found);
        EXPECT_TRUE(FindCounted(driver, CHESTNUT_PARTS[found], &entry));
        if (found == 0)
        {
            // One left: the picture alone, without a count.
            EXPECT_TRUE(entry.listed);
            EXPECT_EQ(entry.count, 1u);
            EXPECT_EQ(entry.state, TOOLBAR_ITEM_SHOWN);
            EXPECT_NE(entry.text, u"1 x ");
            EXPECT_TRUE(driver.SaveFrame(folder + "one_chestnut_left.png"));
        }
        else
        {
            // The last find fades the picture out, then the entry goes.
            EXPECT_EQ(entry.count, 0u);
            EXPECT_EQ(entry.state, TOOLBAR_ITEM_FADING_OUT);
            EXPECT_TRUE(driver.SaveFrame(folder + "chestnut_fading.png"));
            ASSERT_TRUE(driver.RunFrames(60));
            driver.Do([&entry](CHiddenObjectsWorld* world)
                      { entry = BandEntryOf(world, CHESTNUT_PARTS[0]); });
            EXPECT_FALSE(entry.listed);
        }
    }
    EXPECT_EQ(driver.Quit(), 0);
}

// The first scene's first name is longer than its band: dragged past the band's start or past its end and
// let go, the band springs back to that end and the spring runs out.
TEST(BandCountsRun, ABandDraggedPastEitherEndSpringsBackToIt)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.PlayLevel(0));
    ASSERT_TRUE(driver.RunFrames(10));
    float lowest = 0.0f;
    driver.Do(
        [&lowest](CHiddenObjectsWorld* world)
        {
            const CToolbar* toolbar = world->Toolbar();
            ASSERT_FALSE(toolbar->m_aItems.empty());
            lowest = toolbar->m_fUsableWidth - toolbar->m_aItems.front().m_fTextWidth;
        });
    ASSERT_LT(lowest, 0.0f);

    struct Drag
    {
        const char* name;
        float by;
        bool pastEnd;
    };
    const float y = 768.0f - 20.0f, x = 500.0f;
    for (const Drag& drag : {Drag{"past_start", 120.0f, false}, Drag{"past_end", lowest - 150.0f, true}})
    {
        SCOPED_TRACE(drag.name);
        driver.Press(x, y);
        ASSERT_TRUE(driver.RunFrames(1));
        for (int step = 1; step <= 6; ++step)
        {
            driver.Move(x + drag.by * static_cast<float>(step) / 6.0f, y, true);
            ASSERT_TRUE(driver.RunFrames(1));
        }
        float offset = 0.0f;
        driver.Do([&offset](CHiddenObjectsWorld* world) { offset = world->Toolbar()->m_fScrollOffset; });
        if (drag.pastEnd)
            EXPECT_LT(offset, lowest);
        else
            EXPECT_GT(offset, 0.0f);
        EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("band_counts") + drag.name + ".png"));
        driver.Release(x + drag.by, y);
        ASSERT_TRUE(driver.RunFrames(20));
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                const CToolbar* toolbar = world->Toolbar();
                EXPECT_EQ(toolbar->m_fReleaseSpring, 0.0f);
                EXPECT_NEAR(toolbar->m_fScrollOffset, drag.pastEnd ? lowest : 0.0f, 0.5f);
            });
    }
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
