/*
 * Runs two tables of cases over play times: AddPlayTicks adds a frame's ticks and carries them
 * upwards, and KeepBestTime replaces a record's best time unless the play took longer. Ticks of
 * FLT_MAX with 0xFF minutes and hours mean that there is no time yet. Both limits are inclusive,
 * so 1800 ticks and 60 minutes are valid values.
 */
#include "game/world/hidden_objects_world.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
struct TimeCase
{
    const char* what;
    PlayTime start;
    double ticks;
    PlayTime expected;
};

TEST(PlayTimeTest, TicksCarryIntoMinutesAndHoursOnlyAboveTheirLimits)
{
    // In the first case 1801 ticks leave 1 and carry a minute, then 61 minutes leave 1 and carry
    // an hour. In the long frame 9002 ticks leave 2 after five carries.
    const TimeCase cases[] = {
        {"one tick past the minute and the hour", {1800.0f, 60, 0}, 1.0, {1.0f, 1, 1}},
        {"exactly 1800 ticks stay", {1799.0f, 0, 0}, 1.0, {1800.0f, 0, 0}},
        {"exactly 60 minutes stay", {1.0f, 59, 0}, 1800.0, {1.0f, 60, 0}},
        {"a long frame carries whole minutes", {0.0f, 0, 0}, 5.0 * 1800.0 + 2.0, {2.0f, 5, 0}},
        {"hours wrap past 255", {1800.0f, 60, 255}, 1.0, {1.0f, 1, 0}},
        {"none counts as zero", {FLT_MAX, 0xFF, 0xFF}, 30.0, {30.0f, 0, 0}},
        {"none and a huge frame end", {FLT_MAX, 0xFF, 0xFF}, 1e30, {0.0f, 0, 0}},
    };
    for (const TimeCase& c : cases)
    {
        PlayTime time = c.start;
        AddPlayTicks(&time, c.ticks);
        // For the 1e30 frame the exact result is not compared; the call only has to return with
        // the limits kept.
        if (c.ticks < 1e20)
        {
            EXPECT_EQ(time.m_fTicks, c.expected.m_fTicks) << c.what;
            EXPECT_EQ(time.m_nMinutes, c.expected.m_nMinutes) << c.what;
            EXPECT_EQ(time.m_nHours, c.expected.m_nHours) << c.what;
        }
        // Whatever the input, the time stays within its limits.
        EXPECT_LE(time.m_fTicks, 1800.0f) << c.what;
        EXPECT_LE(time.m_nMinutes, 60u) << c.what;
    }
}

TEST(PlayTimeTest, TheBestTimeIsReplacedByANotLongerOneOrWhenItIsNone)
{
    struct Case
    {
        const char* what;
        PlayTime play;
        PlayTime best;
        ResultCode result;
    };
    // Hours decide first, then minutes, then ticks: 59 minutes and 1700 ticks beat a full hour,
    // although both smaller parts are larger.
    const Case cases[] = {
        {"equal", {10.0f, 2, 1}, {10.0f, 2, 1}, RESULT_OK},
        {"fewer ticks", {9.0f, 2, 1}, {10.0f, 2, 1}, RESULT_OK},
        {"more ticks", {11.0f, 2, 1}, {10.0f, 2, 1}, RESULT_FAIL},
        {"fewer hours, more minutes", {1700.0f, 59, 0}, {0.0f, 0, 1}, RESULT_OK},
        {"more minutes", {0.0f, 3, 1}, {1700.0f, 2, 1}, RESULT_FAIL},
        {"best none", {1.0f, 59, 200}, {FLT_MAX, 0xFF, 0xFF}, RESULT_OK},
    };
    CHiddenObjectsWorld world;
    for (const Case& c : cases)
    {
        ProfileData record = {};
        record.m_PlayTime = c.play;
        record.m_BestTime = c.best;
        EXPECT_EQ(world.KeepBestTime(&record), c.result) << c.what;
        // A refused time must leave the old best as it was.
        const PlayTime& expected = c.result == RESULT_OK ? c.play : c.best;
        EXPECT_EQ(record.m_BestTime.m_fTicks, expected.m_fTicks) << c.what;
        EXPECT_EQ(record.m_BestTime.m_nHours, expected.m_nHours) << c.what;
    }
}
} // namespace
