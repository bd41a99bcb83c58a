#pragma once
// Microsecond stopwatch on the performance counter.
#include <cstdint>

class CHighResTimer
{
public:
    CHighResTimer();
    virtual ~CHighResTimer() = default;

    void Start();
    // Microseconds since Start; a counter below the start reading counts from 0.
    uint64_t GetElapsedMicroseconds();

private:
    int64_t m_nCountsPerMicrosecond;
    int64_t m_nStart;
    int64_t m_nLast;
};
