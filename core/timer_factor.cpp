/*
 * Measures the time between Update calls with the performance counter, in thirtieths of a second.
 * Start comes first, since it supplies the frequency and the reading that the first Update
 * subtracts.
 */
#include "core/timer_factor.h"

#include "core/clock_source.h"
#include "core/world_private.h"

namespace
{
constexpr double FRAMES_PER_SECOND = 30.0;
}

CTimerFactor::CTimerFactor(CWorldPrivate* pPrivate) : m_pPrivate(pPrivate), m_nFrequency(0), m_nLastCounter(0)
{
}

ResultCode CTimerFactor::Start()
{
    // Both reads run before the test, so a failed counter does not leave the frequency unread.
    const bool counter = ReadPerformanceCounter(&m_nLastCounter);
    const bool frequency = ReadPerformanceFrequency(&m_nFrequency);
    return counter && frequency ? RESULT_OK : RESULT_FAIL;
}

ResultCode CTimerFactor::Update()
{
    int64_t now = 0;
    ReadPerformanceCounter(&now);

    double factor = 0.0;
    // Without a frequency (never started) the frame has no length.
    if (m_nFrequency > 0)
    {
        const double countsPerFrame = static_cast<double>(m_nFrequency) * (1.0 / FRAMES_PER_SECOND);
        // A counter that went back counts from its new reading alone.
        const int64_t elapsed = now < m_nLastCounter ? now : now - m_nLastCounter;
        // With 3,000,000 counts per second a unit is 100,000 counts; 50,000 elapsed give a factor
        // of 0.5 and a rate of 60.
        factor = static_cast<double>(elapsed) / countsPerFrame;
    }

    m_pPrivate->m_dTimerFactor = factor;
    // A factor of 0 keeps the previous rate and avoids a division by zero.
    if (factor != 0.0)
        m_pPrivate->m_dFrameRate = FRAMES_PER_SECOND / factor;
    m_nLastCounter = now;
    return RESULT_OK;
}
