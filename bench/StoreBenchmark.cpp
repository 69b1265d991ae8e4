// The object store against raw SQLite with prepared statements on the same table: inserting and saving, an
// indexed look-up, loading every row, and opening a store.
#include "RatioReporter.h"

#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/StoreCoordinator.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int valueCount = 44;
constexpr int largeRowCount = 50000;
constexpr int insertCount = 10000;

const QString& valueName(int index)
{
    static const QStringList names = [] {
        QStringList made;
        for (int number = 0; number < valueCount; ++number)
            made.append(QStringLiteral("value%1").arg(number));
        return made;
    }();
    return names.at(index);
}

// One entity of a code and 44 numbers, like a food's nutrient values.
std::unique_ptr<store::ObjectModel> makeModel()
{
    auto model = std::make_unique<store::ObjectModel>(1);
    store::EntityDescription& entity = model->addEntity("Values", {});
    entity.addAttribute({.name = "code", .type = store::AttributeType::Integer64, .indexed = true});
    for (int index = 0; index < valueCount; ++index)
        entity.addAttribute({.name = valueName(index), .type = store::AttributeType::Double, .defaultValue = 0.0});
    return model;
}

class StoreFile
{
public:
    explicit StoreFile(const QString& path)
        : m_model(makeModel())
        , m_coordinator(*m_model)
    {
        if (!m_coordinator.addStore(path))
            qFatal("cannot open the benchmark store");
    }

    store::StoreCoordinator& coordinator() { return m_coordinator; }

private:
    std::unique_ptr<store::ObjectModel> m_model;
    store::StoreCoordinator m_coordinator;
};

void insertRecords(store::ObjectContext& context, int count, int firstCode)
{
    for (int row = 0; row < count; ++row) {
        store::ManagedObject* record = context.insertObject("Values");
        record->setPrimitiveValue("code", firstCode + row);
        for (int index = 0; index < valueCount; ++index)
            record->setPrimitiveValue(valueName(index), row * 0.5 + index);
    }
}

// A store with 50,000 rows, made once for the fetch and open benchmarks.
const QString& largeStorePath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = QDir(folder.path()).filePath("large.orvelladata");
        StoreFile store(file);
        store::ObjectContext context(store.coordinator());
        context.undoManager().disableUndoRegistration();
        insertRecords(context, largeRowCount, 0);
        if (!context.save())
            qFatal("cannot fill the benchmark store");
        return file;
    }();
    return path;
}

QString insertSql()
{
    QStringList columns{"\"code\""};
    QStringList marks{"?"};
    for (int index = 0; index < valueCount; ++index) {
        columns.append('"' + valueName(index) + '"');
        marks.append("?");
    }
    return QStringLiteral("INSERT INTO \"Values\" (%1) VALUES (%2)").arg(columns.join(','), marks.join(','));
}

void BM_StoreInsertAndSave(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        StoreFile store(QDir(folder.path()).filePath("insert.orvelladata"));
        store::ObjectContext context(store.coordinator());
        state.ResumeTiming();
        insertRecords(context, insertCount, 0);
        if (!context.save())
            state.SkipWithError("save failed");
    }
}

void BM_RawInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath("insert.orvelladata");
        StoreFile{path};
        SQLite::Database database(path.toStdString(), SQLite::OPEN_READWRITE);
        state.ResumeTiming();
        SQLite::Transaction transaction(database);
        SQLite::Statement insert(database, insertSql().toStdString());
        for (int row = 0; row < insertCount; ++row) {
            insert.bind(1, row);
            for (int index = 0; index < valueCount; ++index)
                insert.bind(index + 2, row * 0.5 + index);
            insert.exec();
            insert.reset();
        }
        transaction.commit();
    }
}

void BM_StoreFetchIndexedEquality(benchmark::State& state)
{
    StoreFile store(largeStorePath());
    store::ObjectContext context(store.coordinator());
    int code = 0;
    for (auto _ : state) {
        store::FetchRequest request("Values");
        request.predicate = store::Predicate::format("code = %@", {code});
        const auto records = context.execute(request);
        if (!records || records->size() != 1)
            state.SkipWithError("fetch failed");
        benchmark::DoNotOptimize(records->first()->doubleValue("value43"));
        code = (code + 7919) % largeRowCount;
    }
}

void BM_RawFetchIndexedEquality(benchmark::State& state)
{
    SQLite::Database database(largeStorePath().toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement select(database, "SELECT * FROM \"Values\" WHERE \"code\" = ?");
    int code = 0;
    for (auto _ : state) {
        select.bind(1, code);
        if (!select.executeStep())
            state.SkipWithError("fetch failed");
        double sum = 0;
        for (int column = 0; column < select.getColumnCount(); ++column)
            sum += select.getColumn(column).getDouble();
        benchmark::DoNotOptimize(sum);
        select.reset();
        code = (code + 7919) % largeRowCount;
    }
}

void BM_StoreLoadAllRows(benchmark::State& state)
{
    StoreFile store(largeStorePath());
    for (auto _ : state) {
        store::ObjectContext context(store.coordinator());
        const auto records = context.execute(store::FetchRequest("Values"));
        if (!records || records->size() != largeRowCount)
            state.SkipWithError("fetch failed");
        benchmark::DoNotOptimize(records->last()->doubleValue("value43"));
    }
}

void BM_RawLoadAllRows(benchmark::State& state)
{
    SQLite::Database database(largeStorePath().toStdString(), SQLite::OPEN_READONLY);
    for (auto _ : state) {
        SQLite::Statement select(database, "SELECT * FROM \"Values\"");
        std::vector<std::vector<double>> rows;
        rows.reserve(largeRowCount);
        while (select.executeStep()) {
            std::vector<double>& values = rows.emplace_back(select.getColumnCount());
            for (int column = 0; column < select.getColumnCount(); ++column)
                values[column] = select.getColumn(column).getDouble();
        }
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_StoreOpen(benchmark::State& state)
{
    const QString path = largeStorePath();
    for (auto _ : state) {
        StoreFile store(path);
        store::ObjectContext context(store.coordinator());
        const auto count = context.count(store::FetchRequest("Values"));
        benchmark::DoNotOptimize(count);
    }
}

void BM_RawOpen(benchmark::State& state)
{
    const std::string path = largeStorePath().toStdString();
    for (auto _ : state) {
        SQLite::Database database(path, SQLite::OPEN_READWRITE);
        SQLite::Statement metadata(database, "SELECT value FROM \"_metadata\"");
        while (metadata.executeStep())
            benchmark::DoNotOptimize(metadata.getColumn(0).getText());
        benchmark::DoNotOptimize(database.execAndGet("SELECT count(*) FROM \"Values\"").getInt());
    }
}

} // namespace

BENCHMARK(BM_StoreInsertAndSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawInsert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFetchIndexedEquality)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawFetchIndexedEquality)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreLoadAllRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawLoadAllRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawOpen)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"BM_StoreInsertAndSave", "BM_RawInsert"},
                            {"BM_StoreFetchIndexedEquality", "BM_RawFetchIndexedEquality"},
                            {"BM_StoreLoadAllRows", "BM_RawLoadAllRows"},
                            {"BM_StoreOpen", "BM_RawOpen"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
