#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Every program that orvella_benchmark() makes runs through one main() (BenchmarkMain.cpp), and a program has no
// main() of its own: the link fails if it defines one. That main makes the Qt application, runs the benchmarks with
// a RatioReporter and exits non-zero when any benchmark found a wrong result and said so with
// state.SkipWithError(...), when a program's own check failed, or when no benchmark matched the filter. So a wrong
// result fails the program's brief CTest run instead of passing with a line in its output.
//
// A program that needs more than a QCoreApplication and the plain run says so once, at namespace scope:
//
//     const BenchmarkProgram program({.ratios = {{"BM_Measured", "BM_Floor"}}});
//
// A benchmark that finds a wrong result calls state.SkipWithError(...) and leaves its loop (the timer must not be
// paused or resumed after it).
class BenchmarkProgram
{
public:
    using ApplicationFactory = std::unique_ptr<QCoreApplication> (*)(int& argc, char** argv);
    using RunBenchmarks = std::function<void()>;

    struct Settings
    {
        // What is measured and its floor, by benchmark name without arguments: their ratio is printed after the
        // table, one line per argument set that both ran with.
        std::vector<std::pair<std::string, std::string>> ratios;
        // The application object the benchmarks need (WidgetApplication.h has one with widgets).
        ApplicationFactory makeApplication = &coreApplication;
        // Qt logging rules set once the application is made, e.g. "orvella.info=false" where the log lines of
        // the measured operations would swamp the table.
        QString logFilterRules;
        // A mode of the program's own, asked first with the whole command line: a status ends the program with it
        // instead of running the benchmarks (the start-up benchmark runs itself as a child process so).
        std::function<std::optional<int>(int argc, char** argv)> ownMode;
        // Around the run, once the benchmark flags are read: prepares what the benchmarks need, calls
        // runBenchmarks() once and may print figures of its own after it. False when it found a wrong result.
        std::function<bool(const RunBenchmarks& runBenchmarks)> aroundRun;
    };

    explicit BenchmarkProgram(Settings settings);

    // The settings the program declared, or the defaults.
    static const Settings& declared();
    static std::unique_ptr<QCoreApplication> coreApplication(int& argc, char** argv);
};
