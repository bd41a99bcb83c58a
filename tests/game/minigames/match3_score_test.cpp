#include "game/minigames/match3_score.h"

#include <gtest/gtest.h>

namespace
{
const float ANCHOR[3] = {10.0f, 20.0f, 0.0f};

TEST(Match3ScoreTest, GainsReachTheScoreWhenTheirLifeRunsOut)
{
    CMatch3Score score;
    score.AddGain(30, ANCHOR);
    score.AddGain(-10, ANCHOR);
    EXPECT_EQ(score.WorkGains(0.5f, 100, false), 0u);
    EXPECT_EQ(score.Score(), 0); // still on their way
    EXPECT_EQ(score.WorkGains(0.6f, 100, false), 0u);
    EXPECT_EQ(score.Score(), 20); // negative points lower the score
    EXPECT_TRUE(score.Gains().empty());
}

TEST(Match3ScoreTest, TheGoalCapsTheScoreAndIsRewardedOnce)
{
    CMatch3Score score;
    score.SetScore(80);
    score.AddGain(50, ANCHOR);
    score.AddGain(50, ANCHOR);
    EXPECT_EQ(score.WorkGains(2.0f, 100, false), 1u);
    EXPECT_EQ(score.Score(), 100);
    EXPECT_TRUE(score.IsGoalReached());
    // The landing gain stays with 0 points and ends the pass; the second waits behind it.
    ASSERT_EQ(score.Gains().size(), 2u);
    EXPECT_EQ(score.Gains()[0].m_nPoints, 0);
    EXPECT_EQ(score.Gains()[1].m_nPoints, 50);
    // Later frames land it again: the goal holds but is not rewarded again.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(score.WorkGains(1.0f, 100, false), 0u) << frame;
    bool newly = true;
    EXPECT_TRUE(score.TestGoal(100, &newly));
    EXPECT_FALSE(newly);
    EXPECT_EQ(score.Score(), 100);
}

TEST(Match3ScoreTest, ADoneLevelLetsEveryGainLandWithoutAGoalTest)
{
    CMatch3Score score;
    score.AddGain(60, ANCHOR);
    score.AddGain(60, ANCHOR);
    EXPECT_EQ(score.WorkGains(2.0f, 100, true), 0u);
    EXPECT_EQ(score.Score(), 100);
    EXPECT_FALSE(score.IsGoalReached());
    EXPECT_TRUE(score.Gains().empty());
}
} // namespace
