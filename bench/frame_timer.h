#pragma once
// Frames timed one by one by the wall clock, for benchmarks that time what they draw by hand
// (UseManualTime). One untimed frame first warms the programs, the caches and the driver.
#include <benchmark/benchmark.h>

#include <chrono>

template <class TFrame> void TimeFrames(benchmark::State& state, TFrame frame)
{
    frame();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        frame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
