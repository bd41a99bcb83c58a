/*
 * Measures microseconds since Start from the performance counter. The constructor fixes the whole
 * counts per microsecond; a result of 0 sends GetElapsedMicroseconds to the slower conversion.
 */
#include "core/high_res_timer.h"

#include "core/clock_source.h"

namespace
{
constexpr int64_t MICROSECONDS_PER_SECOND = 1000000;

// Counts to microseconds for a counter slower than 1 MHz, without overflow.
uint64_t SlowCountsToMicroseconds(uint64_t counts)
{
    int64_t frequency = 0;
    if (!ReadPerformanceFrequency(&frequency))
        return 0;
    const auto f = static_cast<uint64_t>(frequency);
    // Whole seconds and the remainder are converted apart to keep the products small: 49,152
    // counts at 32,768 Hz give 1,000,000 + 500,000.
    return counts / f * MICROSECONDS_PER_SECOND + counts % f * MICROSECONDS_PER_SECOND / f;
}
} // namespace

CHighResTimer::CHighResTimer() : m_nCountsPerMicrosecond(0), m_nStart(0), m_nLast(0)
{
    int64_t frequency = 0;
    ReadPerformanceFrequency(&frequency);
    m_nCountsPerMicrosecond = frequency / MICROSECONDS_PER_SECOND;
}

void CHighResTimer::Start()
{
    ReadPerformanceCounter(&m_nStart);
}

uint64_t CHighResTimer::GetElapsedMicroseconds()
{
    ReadPerformanceCounter(&m_nLast);
    // A counter below the start is taken as counted from 0, so the elapsed value does not go
    // negative.
    const int64_t elapsed = m_nLast < m_nStart ? m_nLast : m_nLast - m_nStart;
    const auto counts = static_cast<uint64_t>(elapsed);
    if (m_nCountsPerMicrosecond <= 0)
        return SlowCountsToMicroseconds(counts);
    return counts / static_cast<uint64_t>(m_nCountsPerMicrosecond);
}
