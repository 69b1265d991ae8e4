// The main() of every benchmark program; see BenchmarkMain.h.
#include "BenchmarkMain.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

namespace {

// Keeps what a program declares about itself and drives its run. A BenchmarkProgram at namespace
// scope stores its settings here during static initialisation, before main() reads them through
// declared(). main() then keeps a fixed order: application, logging rules, the program's own mode,
// benchmark flags, the run, and last the checks that decide the exit status. The optional is a
// static inside the function, so it exists by the first call, whichever source file is initialised
// first.
std::optional<BenchmarkProgram::Settings>& declaredSettings()
{
    static std::optional<BenchmarkProgram::Settings> settings;
    return settings;
}

// Constant-initialised, so it is zero before any BenchmarkProgram constructor counts itself.
int declarations = 0;

} // namespace

BenchmarkProgram::BenchmarkProgram(Settings settings)
{
    ++declarations;
    declaredSettings() = std::move(settings);
}

const BenchmarkProgram::Settings& BenchmarkProgram::declared()
{
    static const Settings defaults;
    return declaredSettings() ? *declaredSettings() : defaults;
}

std::unique_ptr<QCoreApplication> BenchmarkProgram::coreApplication(int& argc, char** argv)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}

int main(int argc, char** argv)
{
    if (declarations > 1) {
        std::fprintf(stderr, "%s: more than one BenchmarkProgram is declared\n", argv[0]);
        return 2;
    }
    const BenchmarkProgram::Settings& program = BenchmarkProgram::declared();
    const std::unique_ptr<QCoreApplication> application = program.makeApplication(argc, argv);
    if (!program.logFilterRules.isEmpty())
        QLoggingCategory::setFilterRules(program.logFilterRules);
    if (program.ownMode) {
        if (const std::optional<int> status = program.ownMode(argc, argv))
            return *status;
    }
    // Takes the flags it knows out of argv; what is left counts as unrecognised and ends the
    // program with 2.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    RatioReporter reporter(program.ratios);
    int runs = 0;
    size_t benchmarksRun = 0;
    const BenchmarkProgram::RunBenchmarks runBenchmarks = [&] {
        ++runs;
        benchmarksRun += benchmark::RunSpecifiedBenchmarks(&reporter);
    };
    bool ownChecksPassed = true;
    if (program.aroundRun)
        ownChecksPassed = program.aroundRun(runBenchmarks);
    else
        runBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);

    bool failed = false;
    for (const std::string& error : reporter.errors()) {
        std::fprintf(stderr, "%s: wrong result: %s\n", argv[0], error.c_str());
        failed = true;
    }
    // aroundRun may call the function twice or not at all, so the calls are counted; an empty run
    // is reported only after exactly one call.
    if (runs != 1) {
        std::fprintf(stderr, "%s: the benchmarks ran %d times instead of once\n", argv[0], runs);
        failed = true;
    } else if (benchmarksRun == 0) {
        std::fprintf(stderr, "%s: no benchmark ran\n", argv[0]);
        failed = true;
    }
    if (!ownChecksPassed) {
        std::fprintf(stderr, "%s: a check of the program failed\n", argv[0]);
        failed = true;
    }
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
