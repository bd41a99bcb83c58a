/*
 * Reads time through the function table g_pClock points to: the platform's counters, until
 * SetClockSource swaps in another source. The Read functions check the active source's answer
 * themselves, so a failed read gives 0 whatever source is in place.
 */
#include "core/clock_source.h"

#include "platform/win32/kernel.h"

namespace
{
bool PlatformCounter(int64_t* counter)
{
    LARGE_INTEGER value{};
    const bool ok = QueryPerformanceCounter(&value) != FALSE;
    *counter = ok ? value.QuadPart : 0;
    return ok;
}

bool PlatformFrequency(int64_t* frequency)
{
    LARGE_INTEGER value{};
    const bool ok = QueryPerformanceFrequency(&value) != FALSE && value.QuadPart > 0;
    *frequency = ok ? value.QuadPart : 0;
    return ok;
}

uint32_t PlatformTickCount()
{
    // Milliseconds in 32 bits, so the count wraps to 0 after about 49.7 days.
    return GetTickCount();
}

const ClockSource g_platformClock = {PlatformCounter, PlatformFrequency, PlatformTickCount};
const ClockSource* g_pClock = &g_platformClock;
} // namespace

void SetClockSource(const ClockSource* source)
{
    g_pClock = source != nullptr ? source : &g_platformClock;
}

bool ReadPerformanceCounter(int64_t* counter)
{
    int64_t value = 0;
    const bool ok = g_pClock->pfnReadCounter(&value);
    *counter = ok ? value : 0;
    return ok;
}

bool ReadPerformanceFrequency(int64_t* frequency)
{
    int64_t value = 0;
    // Zero or a negative frequency counts as a failure, so after a true result a caller can divide
    // by the value.
    const bool ok = g_pClock->pfnReadFrequency(&value) && value > 0;
    *frequency = ok ? value : 0;
    return ok;
}

uint32_t ReadTickCount()
{
    return g_pClock->pfnReadTickCount();
}
