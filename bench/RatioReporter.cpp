/*
 * Collects one time per benchmark and argument set while the runs are reported, and divides the
 * measured ones by their floors at the end. ReportRuns() fills m_figures and m_errors; Finalize()
 * then reads the figures, so it has to come after the last runs. Both call the console reporter
 * first, which keeps the usual table above the ratios.
 */
#include "RatioReporter.h"

#include <cstdio>

RatioReporter::RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
    : m_pairs(std::move(pairs))
{}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) {
            m_errors.push_back(run.benchmark_name() + ": " + run.error_message);
            continue;
        }
        // Aggregates such as a mean or median are left out, so a figure is the time of one real
        // run.
        if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
            continue;
        Figure made{run.run_name.function_name, run.run_name.args, run.GetAdjustedRealTime(),
                    benchmark::GetTimeUnitString(run.time_unit)};
        // With repetitions the last one stands, as before.
        bool replaced = false;
        for (Figure& known : m_figures) {
            if (known.function == made.function && known.arguments == made.arguments) {
                known = made;
                replaced = true;
            }
        }
        if (!replaced)
            m_figures.push_back(std::move(made));
    }
}

// The pointer leads into m_figures and holds only until ReportRuns() adds another figure.
const RatioReporter::Figure* RatioReporter::figure(const std::string& function, const std::string& arguments) const
{
    for (const Figure& known : m_figures) {
        if (known.function == function && known.arguments == arguments)
            return &known;
    }
    return nullptr;
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-44s %16s %16s %8s\n", "measured / floor", "measured", "floor", "ratio");
    for (const auto& [measured, floor] : m_pairs) {
        for (const Figure& a : m_figures) {
            if (a.function != measured)
                continue;
            const Figure* b = figure(floor, a.arguments);
            // The times are divided as plain numbers, so the units have to agree: 12 ms over 3 ms
            // prints 4.00.
            if (!b || b->unit != a.unit)
                continue;
            const std::string name = a.arguments.empty() ? a.function : a.function + "/" + a.arguments;
            std::printf("%-44s %13.3f %-2s %13.3f %-2s %8.2f\n", name.c_str(), a.timePerIteration, a.unit.c_str(),
                        b->timePerIteration, b->unit.c_str(), a.timePerIteration / b->timePerIteration);
        }
    }
}
