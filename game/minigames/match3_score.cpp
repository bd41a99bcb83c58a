/*
 * Gains wait here until their life runs out, then pay into a score capped at the goal. The reached
 * flag stays set, so a later goal test succeeds without reporting the goal as new.
 */
#include "game/minigames/match3_score.h"

#include <cstddef>

void CMatch3Score::AddGain(int32_t points, const float position[3])
{
    m_gains.push_back({1.0f, {position[0], position[1], position[2]}, points});
}

bool CMatch3Score::TestGoal(int32_t goal, bool* pNewly)
{
    *pNewly = false;
    if (m_nScore < goal)
        return false;
    *pNewly = m_bGoalReached == 0;
    m_bGoalReached = 1;
    return true;
}

uint32_t CMatch3Score::WorkGains(float step, int32_t goal, bool levelDone)
{
    for (size_t i = 0; i < m_gains.size();)
    {
        Match3Gain& gain = m_gains[i];
        gain.m_fLife -= step;
        if (gain.m_fLife >= 0.0f)
        {
            ++i;
            continue;
        }
        m_nScore += gain.m_nPoints;
        if (m_nScore > goal)
            m_nScore = goal;
        // Emptied first, because a gain kept by the return below runs out again next pass.
        gain.m_nPoints = 0;
        if (!levelDone)
        {
            bool now = false;
            if (TestGoal(goal, &now))
                return now ? 1u : 0u;
        }
        m_gains.erase(m_gains.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return 0;
}
