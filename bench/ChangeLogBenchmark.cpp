// Entering changes into the change log: many distinct records, and many changes of one record (each replaces
// the last), against appending the same number of changes to a plain list.
#include "RatioReporter.h"

#include "model/Change.h"
#include "model/OVChangesManager.h"
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr int changeCount = 10000;
constexpr int mealType = 7;

class InSyncStack
{
public:
    InSyncStack()
        : m_stack({.applicationSupportRoot = m_root.path()})
    {
        OVStoreStack::setShared(&m_stack);
        OVSettings::putInt(OVChangesManager::appIsInSyncKey, 1, m_stack.managedObjectContext());
    }
    ~InSyncStack() { OVStoreStack::setShared(nullptr); }

    OVStoreStack& stack() { return m_stack; }

private:
    QTemporaryDir m_root;
    OVStoreStack m_stack;
};

template <typename IdOf> void logChanges(benchmark::State& state, IdOf idOf)
{
    InSyncStack stack;
    for (auto _ : state) {
        OVChangesManager changes(stack.stack().managedObjectContext(), stack.stack().applicationSupportFolder());
        for (int index = 0; index < changeCount; ++index)
            changes.logChange(Change(Change::Updated, idOf(index), mealType));
        benchmark::DoNotOptimize(changes.changes().size());
    }
}

void BM_LogDistinctRecords(benchmark::State& state)
{
    logChanges(state, [](int index) { return QString::number(index); });
}

void BM_LogOneRecordRepeatedly(benchmark::State& state)
{
    logChanges(state, [](int) { return QStringLiteral("1"); });
}

void BM_AppendToAPlainList(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<Change> changes;
        for (int index = 0; index < changeCount; ++index)
            changes.emplace_back(Change::Updated, QString::number(index), mealType);
        benchmark::DoNotOptimize(changes.data());
    }
}

} // namespace

BENCHMARK(BM_LogDistinctRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogOneRecordRepeatedly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendToAPlainList)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"BM_LogDistinctRecords", "BM_AppendToAPlainList"}, {"BM_LogOneRecordRepeatedly", "BM_AppendToAPlainList"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
