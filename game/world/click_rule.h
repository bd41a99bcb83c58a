#pragma once
// What a release is, by its distance from the press, and the series of missed clicks that earns the
// player a short penalty.
#include <algorithm>
#include <cstdint>

// A release nearer than this to its press is a click, a farther one ends a drag; one at exactly this
// distance is neither.
constexpr float CLICK_DISTANCE = 3.0f;

inline bool IsClickRelease(float distance, bool alwaysClick)
{
    return alwaysClick || distance < CLICK_DISTANCE;
}

inline bool IsDragEndRelease(float distance, bool alwaysClick)
{
    return !alwaysClick && distance > CLICK_DISTANCE;
}

// The rule in ticks: a series counts the misses within the window of its first miss; the count
// threshold starts the penalty.
struct ClickAbuseRule
{
    float m_fWindow;
    float m_fPenalty;
    uint8_t m_nOverClick;
};

// The state of the series (the world keeps it in its own members).
struct ClickAbuseSeries
{
    float& m_fTimer;
    uint8_t& m_nCount;
    float& m_fPenaltyTimer;
};

// A click that was taken, or a miss that does not count: the next miss starts a series.
inline void ClearAbuseSeries(const ClickAbuseRule& rule, const ClickAbuseSeries& series)
{
    series.m_nCount = 1;
    series.m_fTimer = rule.m_fWindow;
}

// One miss; true when it starts the penalty (the penalty timer is then set).
inline bool CountMissedClick(const ClickAbuseRule& rule, const ClickAbuseSeries& series, bool restarts)
{
    if (restarts || series.m_fTimer >= rule.m_fWindow)
    {
        series.m_nCount = 1;
        series.m_fTimer = 0.0f;
        return false;
    }
    ++series.m_nCount;
    if (series.m_nCount < rule.m_nOverClick)
        return false;
    series.m_fPenaltyTimer = rule.m_fPenalty;
    return true;
}

// The frame's advance of the series clock, held at the window.
inline void AdvanceAbuseClock(const ClickAbuseRule& rule, float& timer, float timerFactor)
{
    timer = std::min(timer + timerFactor, rule.m_fWindow);
}
