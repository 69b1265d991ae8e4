#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

// Prints, after the usual table, each measured figure beside its floor measured in the same run: the ratio
// means something on a noisy machine where the absolute times do not. A benchmark with arguments (a store size)
// gets one ratio per argument set that both of the pair ran with. Remembers every benchmark that reported an
// error with state.SkipWithError(...), so that the program can fail (see BenchmarkMain.h).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Pairs of benchmark names (without arguments): what is measured, and its floor.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // "name: message" for every run that reported an error, in the order they ran.
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    struct Figure
    {
        std::string function;
        std::string arguments; // as in the run's name, e.g. "days:30"; empty without arguments
        double timePerIteration = 0;
        std::string unit;
    };
    const Figure* figure(const std::string& function, const std::string& arguments) const;

    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::vector<Figure> m_figures; // in the order they ran
    std::vector<std::string> m_errors;
};
