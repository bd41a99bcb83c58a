#include "app/frame_pacer.h"

#include <gtest/gtest.h>

namespace
{
// A clock of 1000 counts a second, so that a 60 Hz period is not a whole number of counts.
constexpr int64_t kFrequency = 1000;

TEST(FramePacer, FramesKeepTheirGridThroughLateStartsAndSpanWholeSeconds)
{
    CFramePacer pacer;
    pacer.SetRate(kFrequency, 60);
    EXPECT_EQ(pacer.CountsToNextFrame(5000), 0) << "the first frame is due at once";
    pacer.FrameStarted(5000);
    // Each frame starts a little late, by up to most of a period; the next is still due on the grid.
    int64_t now = 5000;
    for (int frame = 1; frame <= 120; ++frame)
    {
        const int64_t due = 5000 + frame * kFrequency / 60;
        const int64_t wait = pacer.CountsToNextFrame(now);
        ASSERT_EQ(now + wait, due) << frame;
        now = due + (frame % 3) * 5;
        pacer.FrameStarted(now);
    }
    // The 120th frame after the first was due two seconds after it, to the count.
    EXPECT_EQ(now, 7000);
}

TEST(FramePacer, ALateFrameARestartAndANewRateBeginANewRun)
{
    // Ten frames a second from 1000: the second frame starts at start, the third is then due at next.
    struct Case
    {
        const char* name;
        void (*change)(CFramePacer& pacer);
        int64_t start;
        int64_t next;
    };
    const Case cases[] = {
        // More than a whole period late (the third frame would have been due at 1200).
        {"late", [](CFramePacer&) {}, 1201, 1301},
        {"restart", [](CFramePacer& pacer) { pacer.Restart(); }, 1050, 1150},
        {"rate", [](CFramePacer& pacer) { pacer.SetRate(kFrequency, 20); }, 1050, 1100},
        // The same rate again keeps the run.
        {"same rate", [](CFramePacer& pacer) { pacer.SetRate(kFrequency, 10); }, 1050, 1200},
    };
    for (const Case& c : cases)
    {
        CFramePacer pacer;
        pacer.SetRate(kFrequency, 10);
        pacer.FrameStarted(1000);
        c.change(pacer);
        pacer.FrameStarted(c.start);
        EXPECT_EQ(c.start + pacer.CountsToNextFrame(c.start), c.next) << c.name;
    }
}
} // namespace
