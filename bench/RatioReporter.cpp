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
            m_figures[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                     benchmark::GetTimeUnitString(run.time_unit)};
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-34s %16s %16s %8s\n", "measured / floor", "measured", "floor", "ratio");
    for (const auto& [measured, floor] : m_pairs) {
        const auto measuredFigure = m_figures.find(measured);
        const auto floorFigure = m_figures.find(floor);
        if (measuredFigure == m_figures.end() || floorFigure == m_figures.end() ||
            measuredFigure->second.unit != floorFigure->second.unit)
            continue;
        const Figure& a = measuredFigure->second;
        const Figure& b = floorFigure->second;
        std::printf("%-34s %13.3f %-2s %13.3f %-2s %8.2f\n", measured.c_str(), a.timePerIteration, a.unit.c_str(),
                    b.timePerIteration, b.unit.c_str(), a.timePerIteration / b.timePerIteration);
    }
}
