// The text food search per keystroke over the US databank: the first batch of results, which the user sees at
// once, and the complete search with all its batches, against a plain scan of the same names, lower-cased before
// the run, for the query's words. The first keystroke after a use of a food and after a rename, and the fetch of
// the foods alone are measured too.
#include "BenchmarkMain.h"

#include "journal/OVFoodSearch.h"
#include "journal/OVFoodSearchDriver.h"
#include "model/OVChangesManager.h"
#include "model/OVFood.h"
#include "model/OVStoreStack.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace {

// What the user types, one keystroke after the other.
QStringList keystrokes()
{
    QStringList queries;
    for (const QString& phrase : {QStringLiteral("chicken soup"), QStringLiteral("apple juice"),
                                  QStringLiteral("Cheese, cheddar"), QStringLiteral("bread")}) {
        for (qsizetype length = 1; length <= phrase.size(); ++length)
            queries.append(phrase.first(length));
    }
    return queries;
}

// The application's store made from the shipped store, as at a first start, with the US databank.
class UsDatabankStore
{
public:
    static UsDatabankStore& shared()
    {
        static UsDatabankStore store;
        return store;
    }

    ~UsDatabankStore()
    {
        OVChangesManager::install(nullptr);
        OVStoreStack::setShared(nullptr);
    }

    store::ObjectContext* context() const { return m_stack->managedObjectContext(); }
    const QString& failure() const { return m_failure; }

private:
    // As in the application: the shared stack, a change log on its context (a record's change hooks consult it).
    UsDatabankStore()
    {
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        const QString shippedStore =
            Resources::pathForResource(QStringLiteral("Orvella"), QStringLiteral("orvelladata"));
        if (shippedStore.isEmpty()) {
            m_failure = QStringLiteral("no shipped store (build orvella_shipped_store)");
            return;
        }
        m_stack = std::make_unique<OVStoreStack>(
            OVStoreStack::Configuration{.applicationSupportRoot = m_root.path(), .shippedStorePath = shippedStore});
        OVStoreStack::setShared(m_stack.get());
        context()->undoManager().disableUndoRegistration();
        m_changes = std::make_unique<OVChangesManager>(context(), m_stack->applicationSupportFolder());
        OVChangesManager::install(m_changes.get());
        if (OVFoodSearchDriver::allFoods(context()).size() < 7000)
            m_failure = QStringLiteral("the store lacks the US databank");
    }

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    std::unique_ptr<OVChangesManager> m_changes;
    QString m_failure;
};

bool skipWithoutStore(benchmark::State& state)
{
    const QString& failure = UsDatabankStore::shared().failure();
    if (failure.isEmpty())
        return false;
    state.SkipWithError(failure.toStdString().c_str());
    return true;
}

void runQueuedBatches(const OVFoodSearchDriver& driver)
{
    while (driver.moreSearchResultsAvailable())
        QCoreApplication::processEvents();
}

// The first keystroke after a start loads the foods and their names from the file; the others find them loaded.
void searchOnce(OVFoodSearchDriver& driver)
{
    driver.searchFoods(QStringLiteral("a"));
    runQueuedBatches(driver);
}

enum class Timed
{
    FirstBatch,
    CompleteSearch
};

// The keystrokes typed one after the other on a driver that has searched once. A change, when given, is made to a
// food before each keystroke with the timing paused.
void typeKeystrokes(benchmark::State& state, Timed timed, const std::function<void(OVFood*)>& change = {})
{
    if (skipWithoutStore(state))
        return;
    store::ObjectContext* context = UsDatabankStore::shared().context();
    OVFoodSearchDriver driver(context);
    searchOnce(driver);
    OVFood* food = OVFoodSearchDriver::allFoods(context).first();
    const QStringList queries = keystrokes();
    qsizetype next = 0;
    for (auto _ : state) {
        if (change) {
            state.PauseTiming();
            change(food);
            state.ResumeTiming();
        }
        driver.searchFoods(queries.at(next++ % queries.size()));
        benchmark::DoNotOptimize(driver.foundFoods().size());
        if (timed == Timed::FirstBatch)
            state.PauseTiming();
        runQueuedBatches(driver);
        if (timed == Timed::FirstBatch)
            state.ResumeTiming();
    }
    context->rollback();
}

void BM_FoodSearchFirstBatch(benchmark::State& state)
{
    typeKeystrokes(state, Timed::FirstBatch);
}

void BM_FoodSearchComplete(benchmark::State& state)
{
    typeKeystrokes(state, Timed::CompleteSearch);
}

// The first keystroke after a change of the store: which foods there are is fetched again, and after a change of
// a name the names are read and folded again too. As after adding a food to the journal: its use count grows.
void BM_FoodSearchFirstBatchAfterAUse(benchmark::State& state)
{
    typeKeystrokes(state, Timed::FirstBatch,
                   [](OVFood* food) { food->setValue(QStringLiteral("referenceCount"), food->referenceCount() + 1); });
}

void BM_FoodSearchFirstBatchAfterARename(benchmark::State& state)
{
    qint64 renames = 0;
    typeKeystrokes(state, Timed::FirstBatch, [&renames](OVFood* food) {
        food->setMainDescription(QStringLiteral("Renamed food %1").arg(++renames));
    });
}

// The foods of the available databases, from the store.
void BM_AllFoodsFetch(benchmark::State& state)
{
    if (skipWithoutStore(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(OVFoodSearchDriver::allFoods(UsDatabankStore::shared().context()).size());
}

// The lower-case main names of the foods the search offers, in food order, and their additional names after them.
struct LowerCaseNames
{
    QStringList mainNames;
    QStringList additionalNames;
};

LowerCaseNames lowerCaseNames()
{
    LowerCaseNames names;
    for (const OVFood* food : OVFoodSearchDriver::allFoods(UsDatabankStore::shared().context())) {
        names.mainNames.append(food->mainDescription().toLower());
        for (const QString& additional : food->additionalDescriptions())
            names.additionalNames.append(additional.toLower());
    }
    return names;
}

// The names that hold every word, counted up to `limit`.
qsizetype matchesIn(const QStringList& names, const QStringList& words, qsizetype limit)
{
    qsizetype matches = 0;
    for (const QString& name : names) {
        if (std::all_of(words.cbegin(), words.cend(), [&](const QString& word) { return name.contains(word); }) &&
            ++matches == limit)
            break;
    }
    return matches;
}

// Scans the names for each keystroke's words: all of them, or (firstBatchOnly) the main names up to a first batch
// of matches, where the search's first batch stops too.
void scanLowerCaseNames(benchmark::State& state, bool firstBatchOnly)
{
    if (skipWithoutStore(state))
        return;
    const LowerCaseNames names = lowerCaseNames();
    const QStringList queries = keystrokes();
    const qsizetype everyMatch = std::numeric_limits<qsizetype>::max();
    qsizetype next = 0;
    for (auto _ : state) {
        const QStringList words = OVFoodSearch::searchWordsFromString(queries.at(next++ % queries.size()));
        qsizetype matches =
            matchesIn(names.mainNames, words, firstBatchOnly ? OVFoodSearchDriver::batchSize : everyMatch);
        if (!firstBatchOnly)
            matches += matchesIn(names.additionalNames, words, everyMatch);
        benchmark::DoNotOptimize(matches);
    }
}

void BM_ScanToTheFirstBatch(benchmark::State& state)
{
    scanLowerCaseNames(state, true);
}

void BM_ScanOfLowerCaseNames(benchmark::State& state)
{
    scanLowerCaseNames(state, false);
}

} // namespace

BENCHMARK(BM_FoodSearchFirstBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoodSearchComplete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoodSearchFirstBatchAfterAUse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoodSearchFirstBatchAfterARename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllFoodsFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanToTheFirstBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanOfLowerCaseNames)->Unit(benchmark::kMillisecond);

const BenchmarkProgram program({.ratios = {{"BM_FoodSearchFirstBatch", "BM_ScanToTheFirstBatch"},
                                           {"BM_FoodSearchComplete", "BM_ScanOfLowerCaseNames"}},
                                // Every keystroke writes log lines; they would swamp the table.
                                .logFilterRules = QStringLiteral("orvella.info=false")});
