#pragma once
// The score of a match-three param: points on their way to the score (gains), the cap at the goal and
// the goal test, whose reward is given once.
#include <cstdint>
#include <vector>

struct Match3Gain
{
    float m_fLife;
    float m_afPosition[3];
    int32_t m_nPoints;
};

class CMatch3Score
{
public:
    int32_t Score() const { return m_nScore; }
    void SetScore(int32_t score) { m_nScore = score; }
    bool IsGoalReached() const { return m_bGoalReached != 0; }
    uint8_t GoalReachedByte() const { return m_bGoalReached; }
    void SetGoalReached(uint8_t reached) { m_bGoalReached = reached; }
    const std::vector<Match3Gain>& Gains() const { return m_gains; }
    void ClearGains() { m_gains.clear(); }

    void AddGain(int32_t points, const float position[3]);
    // True when the score is at the goal; pNewly tells whether the goal was reached just now (its sound
    // and reward are due only then).
    bool TestGoal(int32_t goal, bool* pNewly);
    // Runs every gain's life down by step; a gain that ran out adds its points (the score stops at the
    // goal) and, unless the level is done, tests the goal: reached ends the pass and keeps that gain with
    // 0 points, else the gain goes. The number of times the goal was newly reached (0 or 1).
    uint32_t WorkGains(float step, int32_t goal, bool levelDone);

private:
    int32_t m_nScore = 0;
    uint8_t m_bGoalReached = 0;
    std::vector<Match3Gain> m_gains;
};
