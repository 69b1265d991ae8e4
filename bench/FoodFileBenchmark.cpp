// Reading a food file with very many portions into the store's main context, against parsing the same file into
// the form the reader takes its fields from.
#include "BenchmarkMain.h"

#include "model/OVFood.h"
#include "model/OVFoodFile.h"
#include "model/OVStoreStack.h"
#include "platform/foundation/Error.h"
#include "platform/store/ObjectContext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Both benchmarks compare their result with this number, so a reader that drops portions fails
// instead of looking fast.
constexpr int portionCount = 20000;

// Holds a store stack and the food file in one temporary folder. Each benchmark makes its own,
// before its loop, so writing the file is not timed.
class FoodFileStack
{
public:
    FoodFileStack()
        : m_stack({.applicationSupportRoot = m_root.path()})
        , m_path(m_root.filePath(QStringLiteral("Buffet.OrvelFood")))
    {
        OVStoreStack::setShared(&m_stack);
        QJsonArray portions;
        // Weights and codes start above zero: index 0 gives weight 10 and code 1, index 19999
        // gives weight 200000 and code 20000.
        for (int index = 0; index < portionCount; ++index)
            portions.append(QJsonObject{{"foodPortionDescription", QStringLiteral("portion %1").arg(index)},
                                        {"portionWeight", (index + 1) * 10},
                                        {"defaultAmount", 1000},
                                        {"sequenceNumber", index},
                                        {"portionCode", index + 1}});
        const QJsonObject form{{"foodCode", 99999}, {"mainDescription", "Buffet"}, {"foodPortions", portions}};
        QFile file(m_path);
        // A file that cannot be written is not reported here; the benchmarks then skip with an
        // error when they read it.
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(form).toJson());
    }
    // Runs before the fields are destroyed, so the shared pointer never refers to a stack that is
    // gone.
    ~FoodFileStack() { OVStoreStack::setShared(nullptr); }

    store::ObjectContext* context() { return m_stack.managedObjectContext(); }
    const QString& path() const { return m_path; }

private:
    // Must stay the first field: the stack and the path are both initialised from it.
    QTemporaryDir m_root;
    OVStoreStack m_stack;
    QString m_path;
};

void BM_ReadFoodFileOfManyPortions(benchmark::State& state)
{
    FoodFileStack stack;
    for (auto _ : state) {
        Error error;
        OVFood* food = OVFoodFile::read(stack.path(), stack.context(), &error);
        if (!food || food->orderedFoodPortions().size() != portionCount) {
            state.SkipWithError("the food file did not give a food with every portion");
            break;
        }
        state.PauseTiming();
        // The food was not saved, so the rollback discards it and the next read does not start on
        // top of the earlier foods.
        stack.context()->rollback();
        state.ResumeTiming();
    }
}

void BM_ParseTheSameFile(benchmark::State& state)
{
    FoodFileStack stack;
    for (auto _ : state) {
        QFile file(stack.path());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the food file could not be opened");
            break;
        }
        // Text that does not parse gives an empty map, which the count of portions below catches.
        const QVariantMap form = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
        if (form.value(QStringLiteral("foodPortions")).toList().size() != portionCount) {
            state.SkipWithError("the food file did not parse to every portion");
            break;
        }
        // Uses the result, so that the compiler cannot drop the work as unneeded.
        benchmark::DoNotOptimize(form.size());
    }
}

} // namespace

BENCHMARK(BM_ReadFoodFileOfManyPortions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTheSameFile)->Unit(benchmark::kMillisecond);

const BenchmarkProgram program({.ratios = {{"BM_ReadFoodFileOfManyPortions", "BM_ParseTheSameFile"}}});
