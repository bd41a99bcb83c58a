// Timed play's first search as a newcomer meets it, in French: once the start messages and the tutorial
// are read, the clock leaves the time to read the map's riddle through the band's ticker and then find
// the map; and the first click after a message bubble, opened and closed by its buttons, finds it. The
// same holds for the spoon after the workshop's panel fills, and after each timed restart's bubbles.
#include "engine3d/container.h"
#include "game/levels/game_timer.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/playthrough_hud.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr float kFramesPerSecond = 30.0f;
// The objective button of the menu bar, at the default window size.
constexpr float kObjectiveX = 30.0f;
constexpr float kObjectiveY = 467.0f;
constexpr uint32_t kNextButton = 997;
// The workshop's spoon, and what is said as its panel fills and as a timed restart keeps the panel full.
constexpr uint32_t kSpoon = 10;
constexpr int32_t kPanelFullText = 186, kPanelKeptText = 188;

float SecondsLeft(CGameDriver& driver)
{
    float remaining = 0.0f;
    driver.Do([&remaining](CHiddenObjectsWorld* world)
              { remaining = world->GameTimer()->m_fRemaining / kFramesPerSecond; });
    return remaining;
}

// Frames for the head entry of the band to be read once: its rest, then its scroll to the end at two
// units a frame.
int TickerReadFrames(CGameDriver& driver)
{
    float overflow = 0.0f;
    driver.Do(
        [&overflow](CHiddenObjectsWorld* world)
        {
            const CToolbar* toolbar = world->Toolbar();
            if (!toolbar->m_aItems.empty())
                overflow = toolbar->m_aItems.front().m_fTextWidth - toolbar->m_fUsableWidth;
        });
    return 100 + static_cast<int>(overflow > 0.0f ? overflow / 2.0f : 0.0f);
}

// A press and a release two frames apart, as a hand clicks.
void HandClick(CGameDriver& driver, const ScreenPoint& at)
{
    driver.Press(at.x, at.y);
    ASSERT_TRUE(driver.RunFrames(2));
    driver.Release(at.x, at.y);
    ASSERT_TRUE(driver.RunFrames(2));
}

std::vector<ScreenPoint> Findable(CGameDriver& driver)
{
    std::vector<ScreenPoint> findable;
    driver.Do([&findable](CHiddenObjectsWorld* world) { findable = FindableParts(world); });
    return findable;
}

uint32_t Found(CGameDriver& driver)
{
    uint32_t found = 0;
    driver.Do([&found](CHiddenObjectsWorld* world) { found = FoundParts(world); });
    return found;
}

// The bubble of the state read to its end by the next button, each page once it is written out.
void ReadBubbleByItsButton(CGameDriver& driver, GameState state)
{
    ASSERT_TRUE(driver.RunFrames(50));
    for (int page = 0; page < 5 && driver.State() == state; ++page)
    {
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(MenuContainerPlace(driver, kNextButton, &x, &y));
        ASSERT_NO_FATAL_FAILURE(HandClick(driver, {x, y}));
        if (driver.State() == state)
        {
            ASSERT_TRUE(driver.RunFrames(10));
        }
    }
    ASSERT_EQ(driver.State(), GAME_STATE_PLAYING);
}

// Frames until the message shows, every other page read with Return; with find, one findable object
// is clicked at a time meanwhile.
void RunUntilMessage(CGameDriver& driver, int32_t id, bool find)
{
    for (int i = 0; i < 2000; ++i)
    {
        const GameState state = driver.State();
        if (state == GAME_STATE_LEVEL_MESSAGE && InGameMessageId(driver) == id)
            return;
        if (driver.ReadOn())
        {
            ASSERT_TRUE(driver.RunFrames(3));
            continue;
        }
        const std::vector<ScreenPoint> findable =
            find && state == GAME_STATE_PLAYING && !driver.LevelMessageQueued() ? Findable(driver)
                                                                                : std::vector<ScreenPoint>{};
        if (!findable.empty())
            driver.Click(findable.front().x, findable.front().y);
        ASSERT_TRUE(driver.RunFrames(findable.empty() ? 1 : 20));
    }
    FAIL() << "message " << id << " did not show";
}

// A click on the stop button beside the clock: the time is over.
void StopTheClock(CGameDriver& driver)
{
    float at[3] = {};
    bool shown = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            C3DContainer* button = ShownStopButton(world);
            shown = button != nullptr;
            if (shown)
                button->GetWorldPosition(at);
        });
    ASSERT_TRUE(shown);
    ASSERT_NO_FATAL_FAILURE(HandClick(driver, {at[0], at[1]}));
}

ScreenPoint SpoonPlace(CGameDriver& driver)
{
    ScreenPoint place;
    driver.Do([&place](CHiddenObjectsWorld* world)
              { place = SceneToScreen(world, world->CurrentLevel()->m_pParts[kSpoon].m_vCenter); });
    return place;
}

TEST(TimedPlayRun, TheFirstSearchLeavesTimeToReadTheRiddleAndFindTheMap)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("timed_play"), "timed_play_");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, true, true));
    ASSERT_EQ(driver.Level(), 0);

    // The map's riddle is too wide for the band: it rests, then scrolls to its end.
    const int readFrames = TickerReadFrames(driver);
    ASSERT_GT(readFrames, 100);
    const float atStart = SecondsLeft(driver);
    EXPECT_GE(atStart, readFrames / kFramesPerSecond + 15.0f);
    ASSERT_TRUE(driver.RunFrames(readFrames));
    ASSERT_EQ(driver.State(), GAME_STATE_PLAYING);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("timed_play") + "timed_play_riddle_read.png"));
    // Read once, the riddle still leaves time to look round the room.
    EXPECT_GE(SecondsLeft(driver), 15.0f);

    const std::vector<ScreenPoint> map = Findable(driver);
    ASSERT_EQ(map.size(), 1u);
    HandClick(driver, map.front());
    EXPECT_EQ(Found(driver), 1u);
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(TimedPlayRun, TheFirstClickAfterAMessageBubbleFindsTheMap)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("timed_play"), "timed_play_bubble_");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, true, true));

    // The objective's bubble, opened by its button and read to its end by the next button.
    driver.Click(kObjectiveX, kObjectiveY);
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_OBJECTIVE, 5)) << "state " << driver.State();
    ASSERT_NO_FATAL_FAILURE(ReadBubbleByItsButton(driver, GAME_STATE_OBJECTIVE));

    // At once, while the bubble still fades from the screen.
    const std::vector<ScreenPoint> map = Findable(driver);
    ASSERT_EQ(map.size(), 1u);
    const float before = SecondsLeft(driver);
    ASSERT_NO_FATAL_FAILURE(HandClick(driver, map.front()));
    EXPECT_EQ(Found(driver), 1u);
    EXPECT_GT(SecondsLeft(driver), before - 0.5f);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("timed_play") + "timed_play_bubble_map_found.png"));
    EXPECT_EQ(driver.Quit(), 0);
}

// The bubble that opens the spoon's search as the workshop's panel fills: the first click on the spoon,
// at once, finds it.
TEST(TimedPlayRun, TheFirstClickAfterThePanelBubbleFindsTheSpoon)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("timed_play"), "timed_play_spoon_");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, true, true));
    ASSERT_NO_FATAL_FAILURE(RunUntilMessage(driver, kPanelFullText, true));
    ASSERT_NO_FATAL_FAILURE(ReadBubbleByItsButton(driver, GAME_STATE_LEVEL_MESSAGE));
    const float before = SecondsLeft(driver);
    ASSERT_NO_FATAL_FAILURE(HandClick(driver, SpoonPlace(driver)));
    EXPECT_TRUE(PartFound(driver, kSpoon));
    EXPECT_GT(SecondsLeft(driver), before - 0.5f);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("timed_play") + "timed_play_spoon_found.png"));
    EXPECT_EQ(driver.Quit(), 0);
}

// Each timed restart with the panel full says the time-over words, then names the spoon and the lever:
// the first click on the spoon after those bubbles finds it, made at once or a little later. The band's
// entries come with the first frame of play, as no update of the band runs while messages wait.
TEST(TimedPlayRun, TheFirstClickAfterATimedRestartsBubblesFindsTheSpoon)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("timed_play"), "timed_play_restart_spoon_");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, true, true));
    ASSERT_NO_FATAL_FAILURE(RunUntilMessage(driver, kPanelFullText, true));
    ASSERT_NO_FATAL_FAILURE(ReadBubbleByItsButton(driver, GAME_STATE_LEVEL_MESSAGE));
    for (const int frames : {0, 5, 15, 30, 45})
    {
        SCOPED_TRACE("first click " + std::to_string(frames) + " frames after the bubbles");
        ASSERT_TRUE(driver.RunUntilFaded(100));
        ASSERT_NO_FATAL_FAILURE(StopTheClock(driver));
        ASSERT_NO_FATAL_FAILURE(RunUntilMessage(driver, kPanelKeptText, false));
        ASSERT_NO_FATAL_FAILURE(ReadBubbleByItsButton(driver, GAME_STATE_LEVEL_MESSAGE));
        ASSERT_FALSE(PartFound(driver, kSpoon));
        ASSERT_TRUE(driver.RunFrames(frames));
        const float before = SecondsLeft(driver);
        ASSERT_NO_FATAL_FAILURE(HandClick(driver, SpoonPlace(driver)));
        EXPECT_TRUE(PartFound(driver, kSpoon));
        EXPECT_GT(SecondsLeft(driver), before - 0.5f);
    }
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("timed_play") + "timed_play_restart_spoon_found.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
