#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints, after the usual table, each measured figure beside its floor measured in the same run: the ratio
// means something on a noisy machine where the absolute times do not.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Pairs of benchmark names (without arguments): what is measured, and its floor.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
    struct Figure
    {
        double timePerIteration = 0;
        std::string unit;
    };
    std::map<std::string, Figure> m_figures;
};
