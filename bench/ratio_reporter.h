#pragma once
// The usual console output, keeping each run's CPU time per iteration so that a reader can be printed
// as a ratio of its bare loop after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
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
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* reader, const char* bare) const
    {
        const auto r = m_times.find(reader);
        const auto b = m_times.find(bare);
        if (r == m_times.end() || b == m_times.end() || b->second <= 0.0)
            return;
        std::printf("%s / %s = %.3f (%.3f / %.3f in the runs' time unit)\n", reader, bare,
                    r->second / b->second, r->second, b->second);
    }

private:
    std::map<std::string, double> m_times;
};
