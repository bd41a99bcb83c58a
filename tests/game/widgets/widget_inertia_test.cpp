// Drag inertia: the throw that a drag leaves, at a fixed timer factor, with the stopwatch on a clock the
// test drives.
#include "core/clock_source.h"
#include "game/widgets/inertia_position.h"
#include "tests/game/widgets/widget_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A counter of one count per microsecond, moved by hand.
int64_t g_nNow = 0;
bool ReadCounter(int64_t* counter)
{
    *counter = g_nNow;
    return true;
}
bool ReadFrequency(int64_t* frequency)
{
    *frequency = 1000000;
    return true;
}
uint32_t ReadTicks()
{
    return static_cast<uint32_t>(g_nNow / 1000);
}
const ClockSource kHandClock = {ReadCounter, ReadFrequency, ReadTicks};

struct Step
{
    int64_t microseconds; // since the event before
    float x, y;
};

struct ThrowCase
{
    const char* name;
    std::vector<Step> moves;
    Step release;
    float velocityX, velocityY;
};

class InertiaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetClockSource(&kHandClock);
        g_nNow = 1000;
        m_pInertia = std::make_unique<CInertiaPosition>(m_World.Private());
        ASSERT_EQ(m_pInertia->Load(), RESULT_OK);
    }
    void TearDown() override { SetClockSource(nullptr); }

    void Drag(const ThrowCase& c)
    {
        m_pInertia->Begin(0.0f, 0.0f);
        for (const Step& step : c.moves)
        {
            g_nNow += step.microseconds;
            m_pInertia->Move(step.x, step.y);
        }
        g_nNow += c.release.microseconds;
        m_pInertia->End(c.release.x, c.release.y);
    }

    CWidgetWorld m_World;
    std::unique_ptr<CInertiaPosition> m_pInertia;
};

TEST_F(InertiaTest, BuiltInSettingsAndTheFixedSpeedFactor)
{
    EXPECT_FLOAT_EQ(m_pInertia->m_fSpeedDecRatio, 0.95f);
    EXPECT_FLOAT_EQ(m_pInertia->m_fTestDistance, 25.0f);
    EXPECT_FLOAT_EQ(m_pInertia->m_fSpeedFactor, 30.0f);
}

TEST_F(InertiaTest, ReleaseVelocityFromTheRingOfSteps)
{
    // velocity = mean step of ring entries 1..n-1 x mean microseconds x 1e-6 x 30.
    const ThrowCase cases[] = {
        {"press and release", {}, {10000, 200, 0}, 0, 0},
        {"one move", {{10000, 100, 0}}, {10000, 300, 0}, 0, 0},
        // Only the second move counts: 50 units in 20,000 us -> 50 x 0.02 x 30.
        {"two moves", {{10000, 10, 0}, {20000, 60, 0}}, {5000, 500, 500}, 30, 0},
        // Five moves wrap the ring: entries 1 to 3 hold moves 2, 3 and 4 (entry 0 holds move 5).
        {"five moves",
         {{1000, 40, 0}, {10000, 80, 40}, {10000, 120, 80}, {10000, 160, 120}, {99000, 9999, 9999}},
         {1000, 0, 0},
         40 * 0.01f * 30,
         40 * 0.01f * 30},
        // A mean step of exactly the test distance throws nothing.
        {"mean at the test distance", {{1000, 0, 0}, {10000, 25, 0}}, {1000, 25, 0}, 0, 0},
        {"just past it", {{1000, 0, 0}, {10000, 0, -25.5f}}, {1000, 0, -25.5f}, 0, -25.5f * 0.01f * 30},
    };
    for (const ThrowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Drag(c);
        EXPECT_NEAR(m_pInertia->m_vVelocity[0], c.velocityX, 1e-3f);
        EXPECT_NEAR(m_pInertia->m_vVelocity[1], c.velocityY, 1e-3f);
    }
}

TEST_F(InertiaTest, TheThrowShrinksGeometricallyFrameByFrame)
{
    Drag({"two moves", {{10000, 10, 0}, {20000, 60, 0}}, {5000, 60, 0}, 30, 0});
    m_World.Private()->m_dTimerFactor = 2.0;
    float delta[3] = {1, 1, 1};
    float expected = 30.0f;
    for (int frame = 0; frame < 90; ++frame)
    {
        m_pInertia->GetDelta(delta);
        ASSERT_NEAR(delta[0], expected * 2.0f, 1e-3f) << "frame " << frame;
        EXPECT_EQ(delta[1], 0.0f);
        EXPECT_EQ(delta[2], 0.0f);
        expected *= 0.95f;
    }
    EXPECT_LT(expected, 30.0f / 100.0f);

    m_pInertia->Stop();
    m_pInertia->GetDelta(delta);
    EXPECT_EQ(delta[0], 0.0f);
    EXPECT_EQ(m_pInertia->m_vVelocity[0], 0.0f);
}

TEST_F(InertiaTest, AMoveHoldsTheThrowAndANewPressEndsIt)
{
    Drag({"two moves", {{10000, 10, 0}, {20000, 60, 0}}, {5000, 60, 0}, 30, 0});
    ASSERT_NE(m_pInertia->m_vVelocity[0], 0.0f);
    m_pInertia->Begin(5, 5);
    EXPECT_EQ(m_pInertia->m_vVelocity[0], 0.0f);
    EXPECT_EQ(m_pInertia->m_nSampleCount, 0);
}

// The sample counter wraps at 256: the ring goes on after it, and a release right at the wrap (a counter
// of 0, then 1 with the release's own sample) throws nothing.
TEST_F(InertiaTest, TheSampleCounterWrapsAtTwoHundredAndFiftySix)
{
    for (const int moves : {256, 258, 300})
    {
        SCOPED_TRACE(moves);
        m_pInertia->Begin(0, 0);
        float x = 0.0f;
        for (int move = 0; move < moves; ++move)
        {
            g_nNow += 10000;
            x += 40.0f;
            m_pInertia->Move(x, 0);
        }
        EXPECT_EQ(m_pInertia->m_nSampleCount, moves % 256);
        g_nNow += 1000;
        m_pInertia->End(x, 0);
        EXPECT_NEAR(m_pInertia->m_vVelocity[0], moves == 256 ? 0.0f : 40 * 0.01f * 30, 1e-3f);
    }
}
} // namespace
