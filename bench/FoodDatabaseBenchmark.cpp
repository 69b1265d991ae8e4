// Building the US food databank from the shipped files (about 7,400 foods with their names, portions and values)
// into a fresh store and saving it, against a floor of plain SQLite inserts of exactly the rows that build writes,
// table by table and column by column. Also prints the size of the shipped store.
#include "BenchmarkMain.h"

#include "fooddatabases/OVFnddsImporter.h"
#include "model/OVDataModel.h"
#include "model/OVFood.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Resources.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

// A fresh, empty store of the application's model in a temporary folder.
class FreshStore
{
public:
    // The initialisers run in the order of the fields: the folder exists and the model is made
    // before the coordinator takes its reference to the model. Only then can the body add a store
    // file at path().
    FreshStore()
        : m_model(OVDataModel::createCurrentModel())
        , m_coordinator(*m_model)
    {
        // The store file and its tables must be there from here on: the raw inserts open the file
        // without leave to create it. Without a store there is nothing to measure, so the program
        // ends.
        if (!m_coordinator.addStore(path()))
            qFatal("cannot make the benchmark store");
    }

    // The path is good only while this object lives, as the folder is deleted with it.
    QString path() const { return QDir(m_folder.path()).filePath("Orvella.orvelladata"); }
    store::StoreCoordinator& coordinator() { return m_coordinator; }

private:
    // Declared first and so destroyed last: the coordinator goes before the model it refers to,
    // and the folder with the store file goes after both.
    QTemporaryDir m_folder;
    std::unique_ptr<store::ObjectModel> m_model;
    store::StoreCoordinator m_coordinator;
};

// Imports into the context and saves it. The import alone leaves the work unfinished, so both
// steps belong to the measured build. A failure is printed here, and the caller decides what
// follows: databankRows() ends the program, the benchmark skips.
bool buildDatabank(store::ObjectContext& context)
{
    Error error;
    // The save is reached only when the import succeeded, so one error object serves both steps.
    if (OVFnddsImporter::importFnddsFilesFromDirectory(OVFnddsImporter::shippedInputFolder(), &context, &error) &&
        context.save(&error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error.description()));
    return false;
}

using Value = std::variant<std::monostate, long long, double, std::string>;

// The values of a row stand in the order of the columns in insertSql, because both are taken from
// the same SELECT. insertRows() relies on this when it binds by position.
struct TableRows
{
    std::string name;
    std::string insertSql;
    std::vector<std::vector<Value>> rows;
};

// Every row the databank build writes, read back from a store it built.
const std::vector<TableRows>& databankRows()
{
    // Built on the first call and kept until the program ends, so both benchmarks share one
    // reference build. The store itself is deleted when the lambda returns; only the copied rows
    // stay in memory.
    static const std::vector<TableRows> tables = [] {
        FreshStore built;
        store::ObjectContext context(built.coordinator());
        if (!buildDatabank(context))
            qFatal("cannot build the databank");
        // A second connection reads the file, so it sees what the save has committed, not what the
        // context holds in memory.
        SQLite::Database database(built.path().toStdString(), SQLite::OPEN_READONLY);
        std::vector<std::string> names;
        // The names are collected before the tables are read. Their order fixes the order in which
        // insertRows() fills the tables.
        SQLite::Statement tableNames(database, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                               "LIKE 'sqlite_%' AND name != '_metadata' ORDER BY name");
        while (tableNames.executeStep())
            names.push_back(tableNames.getColumn(0).getString());

        std::vector<TableRows> made;
        for (const std::string& name : names) {
            SQLite::Statement select(database, "SELECT * FROM \"" + name + "\"");
            TableRows table;
            table.name = name;
            std::string columns;
            std::string marks;
            // Columns and marks grow together, one mark per column: a table T with columns a and b
            // gives INSERT INTO "T" ("a", "b") VALUES (?, ?).
            for (int column = 0; column < select.getColumnCount(); ++column) {
                columns += std::string(column ? ", " : "") + '"' + select.getColumnName(column) + '"';
                marks += column ? ", ?" : "?";
            }
            table.insertSql = "INSERT INTO \"" + name + "\" (" + columns + ") VALUES (" + marks + ")";
            while (select.executeStep()) {
                std::vector<Value>& row = table.rows.emplace_back();
                for (int column = 0; column < select.getColumnCount(); ++column) {
                    const SQLite::Column value = select.getColumn(column);
                    // SQLite keeps a type with each value, so the type is asked for each value and
                    // not once per column. What is neither integer, float nor text becomes
                    // monostate, which insertRows() binds as NULL.
                    if (value.isInteger())
                        row.emplace_back(value.getInt64());
                    else if (value.isFloat())
                        row.emplace_back(value.getDouble());
                    else if (value.isText())
                        row.emplace_back(value.getString());
                    else
                        row.emplace_back(std::monostate());
                }
            }
            // Tables without rows are left out, as in rowCounts(), so that the two maps can be
            // compared with ==.
            if (!table.rows.empty())
                made.push_back(std::move(table));
        }
        return made;
    }();
    return tables;
}

// The number of rows of every table that has rows, read back from the store file.
std::map<std::string, int64_t> rowCounts(const QString& path)
{
    // The count uses a connection of its own, so only committed rows are counted.
    SQLite::Database database(path.toStdString(), SQLite::OPEN_READONLY);
    std::vector<std::string> names;
    SQLite::Statement tableNames(database, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                           "'sqlite_%' AND name != '_metadata'");
    while (tableNames.executeStep())
        names.push_back(tableNames.getColumn(0).getString());
    std::map<std::string, int64_t> counts;
    for (const std::string& name : names) {
        const int64_t count = database.execAndGet("SELECT count(*) FROM \"" + name + "\"").getInt64();
        // An entry with 0 would make the map differ from expectedRowCounts(), which has no empty
        // tables.
        if (count > 0)
            counts[name] = count;
    }
    return counts;
}

// What the build writes: the rows of each table.
const std::map<std::string, int64_t>& expectedRowCounts()
{
    static const std::map<std::string, int64_t> counts = [] {
        std::map<std::string, int64_t> made;
        for (const TableRows& table : databankRows())
            made[table.name] = int64_t(table.rows.size());
        return made;
    }();
    return counts;
}

// Both write the same rows into a fresh store on an open connection, in one transaction; making the store,
// opening the connection, checking the rows and freeing the records are not timed.
void BM_BuildUsDatabank(benchmark::State& state)
{
    // The result is dropped: the call makes the reference build happen before the first iteration.
    // The library may call this function several times, but the build is made only once.
    expectedRowCounts();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        auto context = std::make_unique<store::ObjectContext>(store->coordinator());
        // The count makes the context open its connection before the timing starts. A fresh store
        // holds no foods, so the test asks whether a count came back, not whether it is above
        // zero.
        if (!context->count(store::FetchRequest(OVFood::entityName)))
            qFatal("cannot open a connection to the benchmark store");
        state.ResumeTiming();
        const bool built = buildDatabank(*context);
        state.PauseTiming();
        // The context works on the store's coordinator, so it must go before the store does.
        context.reset();
        // A failed build is not counted. The store must live until the count is done, since its
        // folder goes with it.
        const bool complete = built && rowCounts(store->path()) == expectedRowCounts();
        store.reset();
        state.ResumeTiming();
        // Checked after the timing has resumed, because the timer must not be resumed on a run
        // already marked as skipped.
        if (!complete) {
            state.SkipWithError(built ? "the build wrote other rows" : "the build failed");
            break;
        }
    }
}

// The rows in one transaction, table by table, each table's through one prepared statement.
void insertRows(SQLite::Database& database, const std::vector<TableRows>& tables)
{
    // If an insert throws, the transaction is rolled back by its destructor, as commit() was not
    // reached.
    SQLite::Transaction transaction(database);
    for (const TableRows& table : tables) {
        SQLite::Statement insert(database, table.insertSql);
        for (const std::vector<Value>& row : table.rows) {
            // SQLite counts parameters from 1, so the value at index 0 goes to parameter 1.
            for (int index = 0; index < int(row.size()); ++index) {
                const Value& value = row[index];
                // The cast picks the overload of bind: where int64_t is long, a long long matches
                // none exactly.
                if (const auto* integer = std::get_if<long long>(&value))
                    insert.bind(index + 1, static_cast<int64_t>(*integer));
                else if (const auto* real = std::get_if<double>(&value))
                    insert.bind(index + 1, *real);
                else if (const auto* text = std::get_if<std::string>(&value))
                    insert.bind(index + 1, *text);
                else
                    insert.bind(index + 1);
            }
            insert.exec();
            // Readies the statement for the next row. A reset keeps the old bindings, which does
            // no harm because each row binds every parameter, NULL included.
            insert.reset();
        }
    }
    transaction.commit();
}

// The floor starts from the same kind of store as the build, so the tables are the same, but the
// rows come ready from memory and pass through no object context.
void BM_RawInsertUsDatabank(benchmark::State& state)
{
    // Fetched before the loop, so that a reference build made by this call is not timed.
    const std::vector<TableRows>& tables = databankRows();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        auto database = std::make_unique<SQLite::Database>(store->path().toStdString(), SQLite::OPEN_READWRITE);
        database->exec("PRAGMA synchronous = NORMAL"); // as the store's own connections write
        state.ResumeTiming();
        insertRows(*database, tables);
        state.PauseTiming();
        // The writing connection is closed before the rows are counted and before the folder is
        // deleted.
        database.reset();
        const bool complete = rowCounts(store->path()) == expectedRowCounts();
        store.reset();
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("the inserts wrote other rows");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_BuildUsDatabank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawInsertUsDatabank)->Unit(benchmark::kMillisecond);

const BenchmarkProgram
    program({.ratios = {{"BM_BuildUsDatabank", "BM_RawInsertUsDatabank"}},
             .logFilterRules = QStringLiteral("orvella.info=false"), // one line per table read otherwise
             .aroundRun = [](const BenchmarkProgram::RunBenchmarks& runBenchmarks) {
                 // A missing shipped store is only reported: the benchmarks build their own stores
                 // and run all the same.
                 const QString shippedStore = Resources::pathForResource("Orvella", "orvelladata");
                 if (shippedStore.isEmpty())
                     std::printf("Shipped store: not built\n");
                 else
                     std::printf("Shipped store: %s, %lld bytes\n", qPrintable(shippedStore),
                                 QFileInfo(shippedStore).size());
                 runBenchmarks();
                 return true;
             }});
