// Timed play's restart met as a player meets it: in the workshop's hidden-object step the candle is found
// (its flame goes with it), then the stop button beside the clock ends the time. The step starts again
// with every part shown as it was at the step's start: the candle back with its flame.
#include "game/levels/hidden_objects_scene.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/playthrough_hud.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The shown flag of every part of the current scene.
std::vector<bool> ShownParts(CGameDriver& driver)
{
    std::vector<bool> shown;
    driver.Do(
        [&shown](CHiddenObjectsWorld* world)
        {
            const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            for (uint32_t i = 0; scene != nullptr && i < scene->m_nPartCount; ++i)
                shown.push_back((scene->m_pParts[i].m_nFlags & PART_SHOWN) != 0);
        });
    return shown;
}

uint32_t SceneState(CGameDriver& driver)
{
    uint32_t state = LEVEL_STATE_NOT_STARTED;
    driver.Do(
        [&state](CHiddenObjectsWorld* world)
        {
            if (const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel()))
                state = scene->m_nState;
        });
    return state;
}

// The first object of the current step that takes a linked part with it when found, its linked part and
// its place; false without one.
bool LinkedObject(CGameDriver& driver, uint32_t* object, uint32_t* linked, ScreenPoint* place)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            const SceneParamTail& tail = scene->SceneParam()->m_tail;
            for (uint32_t i = 0; i < scene->m_nPartCount && i < tail.m_aLinks.size() && !found; ++i)
            {
                const CManagedPart& part = scene->m_pParts[i];
                if (part.m_nObjectKind != scene->m_nState || !scene->IsEntryShown(i) ||
                    tail.m_aLinks[i].m_aParts.empty())
                    continue;
                *object = i;
                *linked = tail.m_aLinks[i].m_aParts[0];
                *place = SceneToScreen(world, part.m_vCenter);
                found = true;
            }
        });
    return found;
}
// The mean colour of a small square of the frame around the window point (virtual units at the default
// window size).
std::array<int, 3> MeanColour(const CGameDriver::Frame& frame, const ScreenPoint& at)
{
    std::array<int, 3> sum{};
    int n = 0;
    for (int y = static_cast<int>(at.y) - 4; y < static_cast<int>(at.y) + 4; ++y)
        for (int x = static_cast<int>(at.x) - 4; x < static_cast<int>(at.x) + 4; ++x)
            if (const auto pixel = frame.At(x, y))
            {
                for (int c = 0; c < 3; ++c)
                    sum[static_cast<size_t>(c)] += (*pixel)[static_cast<size_t>(c)];
                ++n;
            }
    for (int& c : sum)
        c /= n > 0 ? n : 1;
    return sum;
}

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}
} // namespace

TEST(SceneTimedRestartRun, TheStopButtonBringsAFoundObjectBackWithItsLinkedPart)
{
    const std::string out = TestOutputFolder("timed_restart");
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, out, "");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, true));

    // The first step's objects, to the step of the candle.
    uint32_t object = 0, linked = 0;
    ScreenPoint place;
    for (int i = 0; i < 40 && !LinkedObject(driver, &object, &linked, &place); ++i)
    {
        driver.Do(
            [&place](CHiddenObjectsWorld* world)
            {
                const std::vector<ScreenPoint> parts = FindableParts(world);
                place = parts.empty() ? ScreenPoint{-1, -1} : parts.front();
            });
        if (place.x >= 0)
            driver.Click(place.x, place.y);
        ASSERT_TRUE(run.ToPlay(200));
        ASSERT_TRUE(run.Frames(30));
    }
    ASSERT_TRUE(LinkedObject(driver, &object, &linked, &place));
    const uint32_t step = SceneState(driver);
    const std::vector<bool> atStart = ShownParts(driver);
    ASSERT_GT(atStart.size(), linked);
    ASSERT_TRUE(atStart[object]);
    ASSERT_TRUE(atStart[linked]);
    ScreenPoint linkedPlace;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            linkedPlace =
                SceneToScreen(world, HiddenObjectsSceneOf(world->CurrentLevel())->m_pParts[linked].m_vCenter);
        });
    const std::array<int, 3> shownColour = MeanColour(driver.ReadFrame(), linkedPlace);
    run.Picture("step_start");

    driver.Click(place.x, place.y);
    ASSERT_TRUE(run.Frames(60));
    const std::vector<bool> found = ShownParts(driver);
    EXPECT_FALSE(found[object]);
    EXPECT_FALSE(found[linked]);
    const std::array<int, 3> goneColour = MeanColour(driver.ReadFrame(), linkedPlace);
    EXPECT_GT(Distance(goneColour, shownColour), 60);
    run.Picture("found_with_its_part");

    ASSERT_TRUE(ClickStopButton(run));
    ASSERT_TRUE(run.Frames(60));
    EXPECT_EQ(SceneState(driver), step);
    EXPECT_EQ(ShownParts(driver), atStart);
    // The linked part is drawn where it was.
    EXPECT_LT(Distance(MeanColour(driver.ReadFrame(), linkedPlace), shownColour), 30);
    run.Picture("restarted");
    EXPECT_EQ(driver.Quit(), 0);
}
