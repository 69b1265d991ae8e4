#include "platform/store/PlannerStatistics.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <string>
#include <vector>

namespace store {

namespace {

QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString quotedText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QStringList column(SQLite::Database& database, const QString& sql)
{
    QStringList values;
    SQLite::Statement query(database, sql.toStdString());
    while (query.executeStep())
        values.append(QString::fromUtf8(query.getColumn(0).getText()));
    return values;
}

// The tables of the store's indexes that have no statistics for one of them, and a key counter above 0 (or no
// counters at all).
QStringList tablesLackingIndexStatistics(SQLite::Database& database)
{
    // One query for the indexes, the statistics there are and the highest key each table has handed out; without
    // statistics at all (never analysed) its part for them fails, and the query is asked again without it.
    enum Kind
    {
        Index,
        Statistics,
        HighestKey
    };
    struct Row
    {
        int kind;
        std::string table;
        std::string name; // the index's; empty for a key counter
        qint64 highestKey = 0;
    };
    const std::string indexes = "SELECT 0, tbl_name, name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL";
    const bool countsKeys = database.tableExists("sqlite_sequence");
    const std::string keyCounters = countsKeys ? " UNION ALL SELECT 2, name, seq FROM sqlite_sequence" : "";
    std::vector<Row> rows;
    const auto read = [&](const std::string& sql) {
        SQLite::Statement query(database, sql);
        while (query.executeStep()) {
            Row row{query.getColumn(0).getInt(), query.getColumn(1).getString()};
            if (row.kind == HighestKey)
                row.highestKey = query.getColumn(2).getInt64();
            else
                row.name = query.getColumn(2).getString();
            rows.push_back(std::move(row));
        }
    };
    if (database.tableExists("sqlite_stat1"))
        read(indexes + " UNION ALL SELECT 1, tbl, idx FROM sqlite_stat1" + keyCounters);
    else
        read(indexes + keyCounters);
    const auto has = [&rows](int kind, const std::string& table, const std::string& name) {
        return std::any_of(rows.cbegin(), rows.cend(),
                           [&](const Row& row) { return row.kind == kind && row.table == table && row.name == name; });
    };
    const auto highestKey = [&rows](const std::string& table) -> qint64 {
        for (const Row& row : rows) {
            if (row.kind == HighestKey && row.table == table)
                return row.highestKey;
        }
        return 0;
    };
    QStringList tables;
    for (const Row& row : rows) {
        const QString table = QString::fromStdString(row.table);
        if (row.kind == Index && !has(Statistics, row.table, row.name) && !tables.contains(table) &&
            (!countsKeys || highestKey(row.table) > 0))
            tables.append(table);
    }
    return tables;
}

// The tables with a key counter above 0 and not one row of statistics.
QStringList tablesWithoutStatistics(SQLite::Database& database)
{
    try {
        return column(database, QStringLiteral("SELECT name FROM sqlite_sequence WHERE seq > 0 AND name NOT IN "
                                               "(SELECT tbl FROM sqlite_stat1)"));
    } catch (const SQLite::Exception&) {
        // Never analysed (no sqlite_stat1), or no key counters: the thorough check says it.
        return tablesLackingIndexStatistics(database);
    }
}

} // namespace

QStringList PlannerStatistics::tablesLackingStatistics(SQLite::Database& database, Check check)
{
    const QStringList mayHoldRows =
        check == Check::Tables ? tablesWithoutStatistics(database) : tablesLackingIndexStatistics(database);
    if (mayHoldRows.isEmpty())
        return {};
    // A key counter tells that a table had rows, not that it has them still.
    QStringList withRows;
    for (const QString& table : mayHoldRows)
        withRows.append(
            QStringLiteral("SELECT %1 WHERE EXISTS (SELECT 1 FROM %2)").arg(quotedText(table), quotedName(table)));
    return column(database, withRows.join(QStringLiteral(" UNION ALL ")));
}

QStringList PlannerStatistics::gatherMissing(SQLite::Database& database, Check check)
{
    const QStringList tables = tablesLackingStatistics(database, check);
    if (tables.isEmpty())
        return {};
    database.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(analysisLimit).toStdString());
    SQLite::Transaction transaction(database, SQLite::TransactionBehavior::IMMEDIATE);
    for (const QString& table : tables)
        database.exec((QStringLiteral("ANALYZE ") + quotedName(table)).toStdString());
    transaction.commit();
    return tables;
}

} // namespace store
