// The click distance and the series of missed clicks, without a world.
#include "game/world/click_rule.h"

#include <gtest/gtest.h>

#include <string>

TEST(ClickRule, DistanceTellsClicksFromDragEnds)
{
    struct Case
    {
        float distance;
        bool alwaysClick, click, dragEnd;
    };
    const Case cases[] = {
        {0.0f, false, true, false},
        {2.9f, false, true, false},
        // Exactly 3 is neither.
        {3.0f, false, false, false},
        {3.1f, false, false, true},
        {250.0f, true, true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsClickRelease(c.distance, c.alwaysClick), c.click) << c.distance;
        EXPECT_EQ(IsDragEndRelease(c.distance, c.alwaysClick), c.dragEnd) << c.distance;
    }
}

// Built-in values: a window of 1 s (30 ticks), 3 misses, a penalty of 2 s (60 ticks). Each step is one
// letter: m a miss, t a taken click, d a miss in the done state, w 31 ticks of waiting, s 10 ticks.
TEST(ClickRule, AbuseSeries)
{
    const ClickAbuseRule rule = {30.0f, 60.0f, 3};
    struct Case
    {
        const char* steps;
        int penaltyAt; // index of the step that starts the penalty, -1 none
        uint8_t count;
    };
    const Case cases[] = {
        {"mmm", 2, 3},
        {"mm", -1, 2},
        {"mmtmm", -1, 2},
        // A miss after the window counts as the first of a new series.
        {"mmwm", -1, 1},
        {"mmwmmm", 5, 3},
        {"msmsm", 4, 3},
        {"msmsms", 4, 3},
        {"mmdm", -1, 2},
        // The first miss starts a series even with the clock still at the window.
        {"wm", -1, 1},
    };
    for (const Case& c : cases)
    {
        float timer = rule.m_fWindow;
        uint8_t count = 1;
        float penalty = 0.0f;
        const ClickAbuseSeries series = {timer, count, penalty};
        int penaltyAt = -1;
        const std::string steps = c.steps;
        for (size_t i = 0; i < steps.size(); ++i)
        {
            switch (steps[i])
            {
            case 'm':
            case 'd':
                if (CountMissedClick(rule, series, steps[i] == 'd') && penaltyAt < 0)
                    penaltyAt = static_cast<int>(i);
                break;
            case 't':
                ClearAbuseSeries(rule, series);
                break;
            case 'w':
            case 's':
                for (int tick = 0; tick < (steps[i] == 'w' ? 31 : 10); ++tick)
                    AdvanceAbuseClock(rule, timer, 1.0f);
                break;
            }
        }
        EXPECT_EQ(penaltyAt, c.penaltyAt) << c.steps;
        EXPECT_EQ(count, c.count) << c.steps;
        EXPECT_FLOAT_EQ(penalty, c.penaltyAt >= 0 ? 60.0f : 0.0f) << c.steps;
        EXPECT_LE(timer, rule.m_fWindow);
    }
}
