#include "RatioReporter.h"

#include <cstdio>

RatioReporter::RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
    : m_pairs(std::move(pairs))
{}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration && run.iterations > 0)
            m_nanosecondsPerIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-34s %14s %14s %8s\n", "measured / floor", "measured us", "floor us", "ratio");
    for (const auto& [measured, floor] : m_pairs) {
        const auto measuredTime = m_nanosecondsPerIteration.find(measured);
        const auto floorTime = m_nanosecondsPerIteration.find(floor);
        if (measuredTime == m_nanosecondsPerIteration.end() || floorTime == m_nanosecondsPerIteration.end())
            continue;
        std::printf("%-34s %14.3f %14.3f %8.2f\n", measured.c_str(), measuredTime->second, floorTime->second,
                    measuredTime->second / floorTime->second);
    }
}
