/*
 * Runs the frame timer and the microsecond timer against a fake clock whose counter and frequency
 * are set by hand, so elapsed times are exact. The frame timer writes its factor and frame rate
 * into a CWorldPrivate object, where the tests read them; the microsecond timer returns its result
 * directly. Start normally takes the first reading and the next call measures from it. Both timers
 * are also checked with a counter that goes back and with no usable frequency.
 */
#include "core/high_res_timer.h"
#include "core/timer_factor.h"
#include "core/world_private.h"

#include "fake_clock.h"

#include <memory>

namespace
{
class TimerFactorTest : public FakeClockTest
{
protected:
    std::unique_ptr<CWorldPrivate> m_pPrivate = std::make_unique<CWorldPrivate>();
};

class HighResTimerTest : public FakeClockTest
{
};
} // namespace

TEST_F(TimerFactorTest, FactorCountsFramesOfAThirtiethOfASecond)
{
    struct Case
    {
        int64_t last, now;
        double factor, frameRate;
    };
    // Frequency 3000: one frame of 1/30 s is 100 counts.
    const Case cases[] = {
        {1000, 1100, 1.0, 30.0}, // 1/30 s
        {1000, 1050, 0.5, 60.0}, // 1/60 s
        {1000, 1400, 4.0, 7.5},
        {1000, 500, 5.0, 6.0}, // the counter went back: from the new reading alone
    };
    for (const Case& c : cases)
    {
        // A fresh timer for each case keeps the last reading of one case out of the next.
        CTimerFactor timer(m_pPrivate.get());
        FakeClock::counter = c.last;
        ASSERT_EQ(timer.Start(), RESULT_OK);
        FakeClock::counter = c.now;
        EXPECT_EQ(timer.Update(), RESULT_OK);
        // For 1000 to 1400 this is 400 / 100 = 4 frames, and 30 / 4 gives the rate of 7.5.
        EXPECT_DOUBLE_EQ(m_pPrivate->m_dTimerFactor, c.factor) << c.last << " -> " << c.now;
        EXPECT_DOUBLE_EQ(m_pPrivate->m_dFrameRate, c.frameRate) << c.last << " -> " << c.now;
    }
}

TEST_F(TimerFactorTest, NoTimeBetweenUpdatesGivesZeroAndKeepsTheFrameRate)
{
    CTimerFactor timer(m_pPrivate.get());
    ASSERT_EQ(timer.Start(), RESULT_OK);
    FakeClock::counter = 50;
    // 50 counts are half a frame, hence a rate of 60. The second Update sees 0 counts and must not
    // divide by them.
    timer.Update();
    EXPECT_DOUBLE_EQ(m_pPrivate->m_dFrameRate, 60.0);
    timer.Update();
    EXPECT_EQ(m_pPrivate->m_dTimerFactor, 0.0);
    EXPECT_DOUBLE_EQ(m_pPrivate->m_dFrameRate, 60.0);
    // The last reading moved with each Update.
    FakeClock::counter = 150;
    timer.Update();
    EXPECT_DOUBLE_EQ(m_pPrivate->m_dTimerFactor, 1.0);
}

TEST_F(TimerFactorTest, StartFailsWithoutCounterOrFrequency)
{
    CTimerFactor timer(m_pPrivate.get());
    FakeClock::counterAvailable = false;
    EXPECT_EQ(timer.Start(), RESULT_FAIL);
    FakeClock::counterAvailable = true;
    FakeClock::frequency = 0;
    EXPECT_EQ(timer.Start(), RESULT_FAIL);
}

TEST_F(TimerFactorTest, UpdateWithoutFrequencyGivesZeroNotInfinity)
{
    CTimerFactor timer(m_pPrivate.get());
    m_pPrivate->m_dFrameRate = 30.0;
    FakeClock::counter = 1000;
    // Start was not called, so there is no frequency to work with, and the old rate of 30 stays.
    EXPECT_EQ(timer.Update(), RESULT_OK);
    EXPECT_EQ(m_pPrivate->m_dTimerFactor, 0.0);
    EXPECT_EQ(m_pPrivate->m_dFrameRate, 30.0);
}

TEST_F(HighResTimerTest, CountsMicroseconds)
{
    struct Case
    {
        int64_t frequency, start, now;
        uint64_t microseconds;
    };
    // In the case with 10000000000001 counts, multiplying by 1000000 first would give about
    // 1.0e19, more than a signed 64-bit value can hold.
    const Case cases[] = {
        {1000000000, 5000, 5000 + 3000000, 3000},
        {1000000000, 10000000, 2000000, 2000}, // the counter went back
        {3000000, 0, 4500, 1500},
        {1000, 0, 1500, 1500000}, // slower than 1 MHz
        {1000, 500, 500 + 10000000000001, 10000000000001000},
        {0, 0, 1500, 0}, // no counter frequency
    };
    for (const Case& c : cases)
    {
        FakeClock::frequency = c.frequency;
        CHighResTimer timer;
        FakeClock::counter = c.start;
        timer.Start();
        FakeClock::counter = c.now;
        EXPECT_EQ(timer.GetElapsedMicroseconds(), c.microseconds)
            << c.frequency << ": " << c.start << " -> " << c.now;
    }
}
