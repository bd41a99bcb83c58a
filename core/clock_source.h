#pragma once
// The performance counter, its frequency and the tick count, read through one
// replaceable source so that the clocks can be driven by hand.
#include <cstdint>

struct ClockSource
{
    bool (*pfnReadCounter)(int64_t* counter);
    bool (*pfnReadFrequency)(int64_t* frequency);
    uint32_t (*pfnReadTickCount)();
};

// False when the value is not available (the value is then 0).
bool ReadPerformanceCounter(int64_t* counter);
bool ReadPerformanceFrequency(int64_t* frequency);
uint32_t ReadTickCount();

// Test seam: replaces the platform's clock (null restores it). The source must outlive its use.
void SetClockSource(const ClockSource* source);
