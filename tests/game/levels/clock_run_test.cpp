// The clock of timed play run out in the workshop as a player who searches too slowly meets it: the
// clock stops at 00:00, the time-over message shows, the objects found so far go back, and once it is
// read the search starts again on a full clock.
#include "game/levels/fade_state.h"
#include "game/levels/game_timer.h"
#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t kTimeOverText = 161;

float Remaining(CGameDriver& driver)
{
    float remaining = 0.0f;
    driver.Do([&remaining](CHiddenObjectsWorld* world) { remaining = world->GameTimer()->m_fRemaining; });
    return remaining;
}

TEST(ClockRun, TheClockRunOutShowsTheTimeOverMessageAndStartsTheSearchAgain)
{
    // Frames of 10 ticks: the clock runs a third of a second a frame.
    CGameDriver driver(10.0);
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("clock"), "clock_");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, true));
    const float full = Remaining(driver);
    ASSERT_GT(full, 0.0f);

    // One object found in a step with more to find, then the clock left to run.
    std::vector<ScreenPoint> findable = FindableParts(driver);
    for (int step = 0; step < 5 && findable.size() == 1; ++step)
    {
        driver.Click(findable.front().x, findable.front().y);
        ASSERT_TRUE(driver.RunFrames(2));
        ASSERT_TRUE(driver.RunToPlaying(300));
        ASSERT_TRUE(driver.RunFrames(30));
        findable = FindableParts(driver);
    }
    ASSERT_GE(findable.size(), 2u);
    const uint32_t foundBefore = FoundParts(driver);
    driver.Click(findable.front().x, findable.front().y);
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_EQ(FoundParts(driver), foundBefore + 1);
    for (int i = 0; i < 20000 && driver.State() == GAME_STATE_PLAYING; ++i)
        ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(Remaining(driver), 0.0f);
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_LEVEL_MESSAGE, 30)) << "state " << driver.State();
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_NE(world->GameTimer()->m_nTimerState, TOOLTIP_OPEN);
            const auto* popup = dynamic_cast<const CPopupText*>(world->m_pPopupIngame);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->GetMessageId(), kTimeOverText);
        });
    ASSERT_TRUE(driver.RunFrames(5));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("clock") + "clock_time_over.png"));

    ASSERT_TRUE(driver.RunToPlaying(300));
    EXPECT_EQ(driver.Level(), 0);
    EXPECT_EQ(FoundParts(driver), foundBefore);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
