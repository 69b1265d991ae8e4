// Building the US food databank from the shipped files (about 7,400 foods with their names, portions and values)
// into a fresh store and saving it, against a floor of plain SQLite inserts of exactly the rows that build writes,
// table by table and column by column. Also prints the size of the shipped store.
#include "RatioReporter.h"

#include "fooddatabases/OVFnddsImporter.h"
#include "model/OVDataModel.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Resources.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

// A fresh, empty store of the application's model in a temporary folder.
class FreshStore
{
public:
    FreshStore()
        : m_model(OVDataModel::createCurrentModel())
        , m_coordinator(*m_model)
    {
        if (!m_coordinator.addStore(path()))
            qFatal("cannot make the benchmark store");
    }

    QString path() const { return QDir(m_folder.path()).filePath("Orvella.orvelladata"); }
    store::StoreCoordinator& coordinator() { return m_coordinator; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<store::ObjectModel> m_model;
    store::StoreCoordinator m_coordinator;
};

bool buildDatabank(store::ObjectContext& context)
{
    Error error;
    if (OVFnddsImporter::importFnddsFilesFromDirectory(OVFnddsImporter::shippedInputFolder(), &context, &error) &&
        context.save(&error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error.description()));
    return false;
}

using Value = std::variant<std::monostate, long long, double, std::string>;

struct TableRows
{
    std::string insertSql;
    std::vector<std::vector<Value>> rows;
};

// Every row the databank build writes, read back from a store it built.
const std::vector<TableRows>& databankRows()
{
    static const std::vector<TableRows> tables = [] {
        FreshStore built;
        store::ObjectContext context(built.coordinator());
        if (!buildDatabank(context))
            qFatal("cannot build the databank");
        SQLite::Database database(built.path().toStdString(), SQLite::OPEN_READONLY);
        std::vector<std::string> names;
        SQLite::Statement tableNames(database, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                               "LIKE 'sqlite_%' AND name != '_metadata' ORDER BY name");
        while (tableNames.executeStep())
            names.push_back(tableNames.getColumn(0).getString());

        std::vector<TableRows> made;
        for (const std::string& name : names) {
            SQLite::Statement select(database, "SELECT * FROM \"" + name + "\"");
            TableRows table;
            std::string columns;
            std::string marks;
            for (int column = 0; column < select.getColumnCount(); ++column) {
                columns += std::string(column ? ", " : "") + '"' + select.getColumnName(column) + '"';
                marks += column ? ", ?" : "?";
            }
            table.insertSql = "INSERT INTO \"" + name + "\" (" + columns + ") VALUES (" + marks + ")";
            while (select.executeStep()) {
                std::vector<Value>& row = table.rows.emplace_back();
                for (int column = 0; column < select.getColumnCount(); ++column) {
                    const SQLite::Column value = select.getColumn(column);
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
            if (!table.rows.empty())
                made.push_back(std::move(table));
        }
        return made;
    }();
    return tables;
}

void BM_BuildUsDatabank(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        auto context = std::make_unique<store::ObjectContext>(store->coordinator());
        state.ResumeTiming();
        if (!buildDatabank(*context))
            state.SkipWithError("the build failed");
        state.PauseTiming(); // freeing the records, like the floor's rows, is not part of the build
        context.reset();
        store.reset();
        state.ResumeTiming();
    }
}

void BM_RawInsertUsDatabank(benchmark::State& state)
{
    const std::vector<TableRows>& tables = databankRows();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        SQLite::Database database(store->path().toStdString(), SQLite::OPEN_READWRITE);
        database.exec("PRAGMA synchronous = NORMAL"); // as the store's own connections write
        state.ResumeTiming();
        SQLite::Transaction transaction(database);
        for (const TableRows& table : tables) {
            SQLite::Statement insert(database, table.insertSql);
            for (const std::vector<Value>& row : table.rows) {
                for (int index = 0; index < int(row.size()); ++index) {
                    const Value& value = row[index];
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
                insert.reset();
            }
        }
        transaction.commit();
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_BuildUsDatabank)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawInsertUsDatabank)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orvella.info=false")); // one line per table read otherwise
    benchmark::Initialize(&argc, argv);
    const QString shippedStore = Resources::pathForResource("Orvella", "orvelladata");
    if (shippedStore.isEmpty())
        std::printf("Shipped store: not built\n");
    else
        std::printf("Shipped store: %s, %lld bytes\n", qPrintable(shippedStore), QFileInfo(shippedStore).size());
    RatioReporter reporter({std::pair<std::string, std::string>("BM_BuildUsDatabank", "BM_RawInsertUsDatabank")});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
