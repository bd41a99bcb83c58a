#pragma once
// The usual console output, keeping each run's time per iteration so that a program can print one
// benchmark as a ratio of another after the runs. A run timed by the wall clock or by hand (UseRealTime,
// UseManualTime) counts by that time, any other by its CPU time; over repetitions the median counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal, as the library's own reporter does.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
            {
                CTimes& times = m_times[run.run_name.function_name];
                times.m_list.push_back(run.run_name.time_type.empty() ? run.GetAdjustedCPUTime()
                                                                      : run.GetAdjustedRealTime());
                times.m_szUnit = benchmark::GetTimeUnitString(run.time_unit);
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // "name / base = ratio (time / time unit)"; nothing when either did not run.
    void PrintRatio(const char* name, const char* base) const
    {
        const auto n = m_times.find(name);
        const auto b = m_times.find(base);
        if (n == m_times.end() || b == m_times.end())
            return;
        const double nameTime = Median(n->second.m_list), baseTime = Median(b->second.m_list);
        if (baseTime <= 0.0)
            return;
        std::printf("%s / %s = %.3f (%.3f %s / %.3f %s)\n", name, base, nameTime / baseTime, nameTime,
                    n->second.m_szUnit.c_str(), baseTime, b->second.m_szUnit.c_str());
    }

private:
    struct CTimes
    {
        std::vector<double> m_list;
        std::string m_szUnit;
    };

    static double Median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
    }

    std::map<std::string, CTimes> m_times;
};

// A benchmark program's main: the benchmarks the command line selects, then each pair's ratio (the
// first's time over the second's).
inline int RunBenchmarksWithRatios(int argc, char** argv,
                                   std::initializer_list<std::pair<const char*, const char*>> ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& ratio : ratios)
        reporter.PrintRatio(ratio.first, ratio.second);
    benchmark::Shutdown();
    return 0;
}
