// The object store against raw SQLite with prepared statements on the same table: inserting and saving, an
// indexed look-up, loading every row, and opening a store.
#include "BenchmarkMain.h"

#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/StoreCoordinator.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// A store with 50,000 rows, made once for the fetch, load and open benchmarks.
const QString& largeStorePath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = QDir(folder.path()).filePath("large.orvelladata");
        {
            StoreFile store(file);
            store::ObjectContext context(store.coordinator());
            context.undoManager().disableUndoRegistration();
            insertRecords(context, largeRowCount, 0);
            if (!context.save())
                qFatal("cannot fill the benchmark store");
        }
        // Opened once more, as by the application's next start, which leaves it with the planner's statistics.
        StoreFile{file};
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

// The number of rows of the table, read on a connection of its own.
int rowCount(const QString& path)
{
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READONLY);
    return database.execAndGet("SELECT count(*) FROM \"Values\"").getInt();
}

// A context whose connection is open already: the measured operations do not open it.
std::unique_ptr<store::ObjectContext> connectedContext(StoreFile& store)
{
    auto context = std::make_unique<store::ObjectContext>(store.coordinator());
    if (!context->count(store::FetchRequest("Values")))
        qFatal("cannot open a connection to the benchmark store");
    return context;
}

// A raw connection as the store's own connections write.
std::unique_ptr<SQLite::Database> rawConnection(const QString& path, int flags)
{
    auto database = std::make_unique<SQLite::Database>(path.toStdString(), flags, 5000);
    if (flags & SQLite::OPEN_READWRITE)
        database->exec("PRAGMA synchronous = NORMAL");
    return database;
}

// Both insert the same rows into a new store on an open connection and commit them in one transaction; making the
// store, opening the connection, checking the rows and closing are not timed.
void BM_StoreInsertAndSave(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath("insert.orvelladata");
        auto store = std::make_unique<StoreFile>(path);
        auto context = connectedContext(*store);
        state.ResumeTiming();
        insertRecords(*context, insertCount, 0);
        const bool saved = context->save();
        state.PauseTiming();
        context.reset();
        store.reset();
        const bool complete = saved && rowCount(path) == insertCount;
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError(saved ? "the store lacks rows" : "save failed");
            break;
        }
    }
}

void BM_RawInsert(benchmark::State& state)
{
    const std::string sql = insertSql().toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath("insert.orvelladata");
        StoreFile{path};
        std::unique_ptr<SQLite::Database> database = rawConnection(path, SQLite::OPEN_READWRITE);
        state.ResumeTiming();
        {
            SQLite::Transaction transaction(*database);
            SQLite::Statement insert(*database, sql);
            for (int row = 0; row < insertCount; ++row) {
                insert.bind(1, row);
                for (int index = 0; index < valueCount; ++index)
                    insert.bind(index + 2, row * 0.5 + index);
                insert.exec();
                insert.reset();
            }
            transaction.commit();
        }
        state.PauseTiming();
        database.reset();
        const bool complete = rowCount(path) == insertCount;
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("the store lacks rows");
            break;
        }
    }
}

// Both look up the same codes in the same order, read every row the query gives to its end, and check that there
// was exactly one.
void BM_StoreFetchIndexedEquality(benchmark::State& state)
{
    StoreFile store(largeStorePath());
    store::ObjectContext context(store.coordinator());
    int code = 0;
    for (auto _ : state) {
        store::FetchRequest request("Values");
        request.predicate = store::Predicate::format("code = %@", {code});
        const auto records = context.execute(request);
        if (!records || records->size() != 1 || records->first()->intValue("code") != code) {
            state.SkipWithError("the fetch did not find the one row of the code");
            break;
        }
        benchmark::DoNotOptimize(records->first()->doubleValue("value43"));
        code = (code + 7919) % largeRowCount;
    }
}

void BM_RawFetchIndexedEquality(benchmark::State& state)
{
    const std::unique_ptr<SQLite::Database> database = rawConnection(largeStorePath(), SQLite::OPEN_READWRITE);
    SQLite::Statement select(*database, "SELECT * FROM \"Values\" WHERE \"code\" = ?");
    int code = 0;
    for (auto _ : state) {
        select.bind(1, code);
        int rows = 0;
        int64_t foundCode = -1;
        double sum = 0;
        while (select.executeStep()) {
            ++rows;
            foundCode = select.getColumn("code").getInt64();
            for (int column = 0; column < select.getColumnCount(); ++column)
                sum += select.getColumn(column).getDouble();
        }
        benchmark::DoNotOptimize(sum);
        select.reset();
        if (rows != 1 || foundCode != code) {
            state.SkipWithError("the query did not find the one row of the code");
            break;
        }
        code = (code + 7919) % largeRowCount;
    }
}

// Both load every row on an open connection; opening it, and freeing what was loaded, are not timed.
void BM_StoreLoadAllRows(benchmark::State& state)
{
    StoreFile store(largeStorePath());
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<store::ObjectContext> context = connectedContext(store);
        state.ResumeTiming();
        const auto records = context->execute(store::FetchRequest("Values"));
        const bool complete = records && records->size() == largeRowCount;
        if (complete)
            benchmark::DoNotOptimize(records->last()->doubleValue("value43"));
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("the fetch lacks rows");
            break;
        }
    }
}

void BM_RawLoadAllRows(benchmark::State& state)
{
    const std::unique_ptr<SQLite::Database> database = rawConnection(largeStorePath(), SQLite::OPEN_READWRITE);
    for (auto _ : state) {
        auto rows = std::make_unique<std::vector<std::vector<double>>>();
        {
            SQLite::Statement select(*database, "SELECT * FROM \"Values\"");
            rows->reserve(largeRowCount);
            while (select.executeStep()) {
                std::vector<double>& values = rows->emplace_back(select.getColumnCount());
                for (int column = 0; column < select.getColumnCount(); ++column)
                    values[column] = select.getColumn(column).getDouble();
            }
        }
        benchmark::DoNotOptimize(rows->data());
        state.PauseTiming();
        const bool complete = rows->size() == largeRowCount;
        rows.reset();
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("the query lacks rows");
            break;
        }
    }
}

// Both open the store file, check that it is a store (its metadata) with every table and column of the model, make
// sure it keeps a write-ahead log, and count the rows on a connection that writes as the store's do; closing is not
// timed. The store's figure includes what it does beside: the header check, the planner's statistics.
void BM_StoreOpen(benchmark::State& state)
{
    const QString path = largeStorePath();
    const std::unique_ptr<store::ObjectModel> model = makeModel();
    for (auto _ : state) {
        auto coordinator = std::make_unique<store::StoreCoordinator>(*model);
        std::unique_ptr<store::ObjectContext> context;
        std::optional<int> count;
        if (coordinator->addStore(path)) {
            context = std::make_unique<store::ObjectContext>(*coordinator);
            count = context->count(store::FetchRequest("Values"));
        }
        state.PauseTiming();
        context.reset();
        coordinator.reset();
        state.ResumeTiming();
        if (count != largeRowCount) {
            state.SkipWithError("the store did not open with every row");
            break;
        }
    }
}

void BM_RawOpen(benchmark::State& state)
{
    const QString path = largeStorePath();
    for (auto _ : state) {
        std::unique_ptr<SQLite::Database> database = rawConnection(path, SQLite::OPEN_READWRITE);
        bool isStore = false;
        {
            SQLite::Statement metadata(*database, "SELECT \"key\", \"value\" FROM \"_metadata\"");
            while (metadata.executeStep())
                isStore = isStore || metadata.getColumn(0).getString() == "modelVersion";
        }
        // Asked of the schema the connection has read, as the store asks.
        const auto hasColumn = [&database](const std::string& column) {
            return sqlite3_table_column_metadata(database->getHandle(), "main", "Values", column.c_str(), nullptr,
                                                 nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
        };
        bool complete = hasColumn("code");
        for (int index = 0; index < valueCount; ++index)
            complete = complete && hasColumn(valueName(index).toStdString());
        const bool writeAheadLog = database->execAndGet("PRAGMA journal_mode").getString() == "wal";
        const int count = database->execAndGet("SELECT count(*) FROM \"Values\"").getInt();
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
        if (!isStore || !complete || !writeAheadLog || count != largeRowCount) {
            state.SkipWithError("the store did not open with every row");
            break;
        }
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

const BenchmarkProgram program({.ratios = {{"BM_StoreInsertAndSave", "BM_RawInsert"},
                                           {"BM_StoreFetchIndexedEquality", "BM_RawFetchIndexedEquality"},
                                           {"BM_StoreLoadAllRows", "BM_RawLoadAllRows"},
                                           {"BM_StoreOpen", "BM_RawOpen"}}});
