// Entering changes into the change log: many distinct records, and many changes of one record (each replaces
// the last), against keeping the same changes in a plain list with the place of each record's change.
#include "BenchmarkMain.h"

#include "model/Change.h"
#include "model/OVChangesManager.h"
#include "model/OVSettings.h"
#include "model/OVStoreStack.h"
#include "model/Utils.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QPair>
#include <QTemporaryDir>

#include <memory>
#include <optional>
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

// Both get the same changes in the same order, the change log and the plain list; making and ending the log (it
// looks for its file) is not timed, and each checks how many changes it keeps.
template <typename IdOf> void logChanges(benchmark::State& state, IdOf idOf, qsizetype expectedChanges)
{
    InSyncStack stack;
    for (auto _ : state) {
        state.PauseTiming();
        auto changes = std::make_unique<OVChangesManager>(stack.stack().managedObjectContext(),
                                                          stack.stack().applicationSupportFolder());
        state.ResumeTiming();
        for (int index = 0; index < changeCount; ++index)
            changes->logChange(Change(Change::Updated, idOf(index), mealType));
        state.PauseTiming();
        const qsizetype kept = changes->changes().size();
        changes.reset();
        state.ResumeTiming();
        if (kept != expectedChanges) {
            state.SkipWithError("the change log keeps another number of changes");
            break;
        }
    }
}

// The plain way of keeping the last change of each record: a list, and the place of each record's change in it.
// Each change gets its id, and a record's new change replaces its earlier one, as in the change log.
template <typename IdOf> void appendToAPlainList(benchmark::State& state, IdOf idOf, qsizetype expectedChanges)
{
    for (auto _ : state) {
        auto changes = std::make_unique<std::vector<std::optional<Change>>>();
        auto byRecord = std::make_unique<QHash<QPair<int, QString>, size_t>>();
        qsizetype kept = 0;
        for (int index = 0; index < changeCount; ++index) {
            Change change(Change::Updated, idOf(index), mealType);
            change.setChangeId(Utils::stringWithUUID());
            const QPair<int, QString> record(mealType, change.entityId());
            if (const auto earlier = byRecord->constFind(record); earlier != byRecord->cend()) {
                (*changes)[*earlier].reset();
                --kept;
            }
            byRecord->insert(record, changes->size());
            changes->emplace_back(std::move(change));
            ++kept;
        }
        benchmark::DoNotOptimize(changes->data());
        state.PauseTiming();
        changes.reset();
        byRecord.reset();
        state.ResumeTiming();
        if (kept != expectedChanges) {
            state.SkipWithError("the plain list keeps another number of changes");
            break;
        }
    }
}

QString distinctRecord(int index)
{
    return QString::number(index);
}

QString oneRecord(int)
{
    return QStringLiteral("1");
}

void BM_LogDistinctRecords(benchmark::State& state)
{
    logChanges(state, distinctRecord, changeCount);
}

void BM_LogOneRecordRepeatedly(benchmark::State& state)
{
    logChanges(state, oneRecord, 1);
}

void BM_PlainListDistinctRecords(benchmark::State& state)
{
    appendToAPlainList(state, distinctRecord, changeCount);
}

void BM_PlainListOneRecordRepeatedly(benchmark::State& state)
{
    appendToAPlainList(state, oneRecord, 1);
}

} // namespace

BENCHMARK(BM_LogDistinctRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogOneRecordRepeatedly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListDistinctRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListOneRecordRepeatedly)->Unit(benchmark::kMillisecond);

const BenchmarkProgram program({.ratios = {{"BM_LogDistinctRecords", "BM_PlainListDistinctRecords"},
                                           {"BM_LogOneRecordRepeatedly", "BM_PlainListOneRecordRepeatedly"}}});
