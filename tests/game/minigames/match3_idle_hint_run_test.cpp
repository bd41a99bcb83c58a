// The sample's match-three board left alone: after the param's idle delay a spinning hint marks a cell
// that can move, and a swap played by clicks takes it away.
#include "game/minigames/match3.h"
#include "game/world/hidden_objects_world.h"
#include "present/particle_effect.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

namespace
{
// Drives the real game frame by frame through one pass: wait for the board to rest, leave it
// untouched until a hint object exists, then play a swap found by the solver and check that the
// object is gone. World state is read only inside callbacks given to the driver, which copy what
// they need into locals of the test.
constexpr int32_t MATCH3_LEVEL = 3;

CMatch3* Match3Of(CHiddenObjectsWorld* world)
{
    return LevelOf<CMatch3>(world, MATCH3_LEVEL);
}

bool HintShown(CGameDriver& driver)
{
    bool shown = false;
    driver.Do([&shown](CHiddenObjectsWorld* world) { shown = Match3Of(world)->m_pIdleHint != nullptr; });
    return shown;
}

TEST(Match3IdleHintRun, ASpinMarksAMovableCellUntilTheNextSwap)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, MATCH3_LEVEL, 20261225));
    bool resting = false;
    // The state is read before each frame, so one more frame runs after rest is first seen; the
    // cap of 300 turns a board that never settles into a failure instead of a hang.
    for (int i = 0; i < 300 && !resting; ++i)
    {
        driver.Do([&resting](CHiddenObjectsWorld* world) { resting = Match3Resting(world, MATCH3_LEVEL); });
        ASSERT_TRUE(driver.RunFrames(1));
    }
    ASSERT_TRUE(resting);
    // Without this check, a hint already present would end the wait below at zero frames and prove
    // nothing about the delay.
    EXPECT_FALSE(HintShown(driver));

    int waited = 0;
    while (waited < 400 && !HintShown(driver))
    {
        ASSERT_TRUE(driver.RunFrames(1));
        ++waited;
    }
    ASSERT_TRUE(HintShown(driver)) << "no hint after " << waited << " idle frames";
    // Half a turn of its three seconds drawn over the board.
    ASSERT_TRUE(driver.RunFrames(20));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const CParticuleEffect* hint = Match3Of(world)->m_pIdleHint;
            // A failed assertion here leaves only the lambda, which is enough to keep the null
            // pointer from being read below.
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->m_nKind, static_cast<uint32_t>(PARTICULE_SPIN));
        });
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("match3") + "idle_hint.png"));

    Match3Move move{};
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = FindSwap(Match3Of(world), &move); });
    ASSERT_TRUE(found);
    // The first click selects a piece and the second names its neighbour; the frame between them
    // lets the selection register first.
    driver.Click(move.from[0], move.from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Click(move.to[0], move.to[1]);
    ASSERT_TRUE(driver.RunFrames(2));
    EXPECT_FALSE(HintShown(driver));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
