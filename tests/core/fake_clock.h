/*
 * Replaces the clock source with static functions that answer from static variables, so a test
 * moves time by assigning to them. The fixture resets the variables and installs the source before
 * each test and takes it out afterwards.
 */
#pragma once
// A hand-driven clock for the clock tests.
#include "core/clock_source.h"

#include <gtest/gtest.h>

#include <cstdint>

struct FakeClock
{
    static inline int64_t counter = 0;
    static inline int64_t frequency = 0;
    static inline bool counterAvailable = true;
    static inline uint32_t tickCount = 0;

    static bool ReadCounter(int64_t* value)
    {
        *value = counter;
        return counterAvailable;
    }
    static bool ReadFrequency(int64_t* value)
    {
        *value = frequency;
        return frequency > 0;
    }
    static uint32_t ReadTick() { return tickCount; }
};

class FakeClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FakeClock::counter = 0;
        FakeClock::frequency = 3000;
        FakeClock::counterAvailable = true;
        FakeClock::tickCount = 0;
        SetClockSource(&m_source);
    }
    void TearDown() override { SetClockSource(nullptr); }

private:
    // Installed by address, so it must live until TearDown has taken it out.
    const ClockSource m_source = {FakeClock::ReadCounter, FakeClock::ReadFrequency, FakeClock::ReadTick};
};
