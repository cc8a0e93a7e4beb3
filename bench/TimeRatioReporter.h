#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The console table, then each measured benchmark's real time divided by its
// reference's, both from the same run (the median when repeated).
class TimeRatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Ratio
    {
        std::string measured;
        std::string reference;
        std::string goal; // printed after the ratio, e.g. "goal <= 3"; may be empty
    };

    explicit TimeRatioReporter(std::vector<Ratio> ratios) : m_ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Ratio &ratio : m_ratios) {
            const auto measured = m_times.find(ratio.measured);
            const auto reference = m_times.find(ratio.reference);
            if (measured == m_times.end() || reference == m_times.end() || reference->second <= 0)
                continue;
            std::printf("%s / %s = %.2f%s%s\n", ratio.measured.c_str(), ratio.reference.c_str(),
                        measured->second / reference->second, ratio.goal.empty() ? "" : " ", ratio.goal.c_str());
        }
    }

private:
    std::vector<Ratio> m_ratios;
    std::map<std::string, double> m_times;
};
