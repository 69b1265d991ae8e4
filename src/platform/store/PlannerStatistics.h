#pragma once

#include <QStringList>

namespace SQLite {
class Database;
}

namespace store {

// The query planner's statistics (the table sqlite_stat1). SQLite chooses among the indexes of a query by them;
// without them it guesses, and for a day's journal it takes the index of the user and reads every entry the user
// ever made to find the day's fourteen.
//
// SQLite's advice for long-lived connections, "PRAGMA optimize" when a connection opens, gathers nothing on the
// SQLite of Debian 12 (3.40): it considers only the tables the connection's queries have used (the 0x10000 mask
// that checks every table came with 3.46). A connection runs it before it closes (StoreConnection); a store that
// never saw a connection close (a crash, a kill at logout, a store filled by another program) gets them when it is
// opened, through gatherMissing().
//
// A table of the store counts its keys (AUTOINCREMENT, in sqlite_sequence): one that never had a row has no
// counter. An analysis of an empty table leaves no statistics behind, so an empty table always lacks them and is
// never analysed.
class PlannerStatistics
{
public:
    enum class Check
    {
        // Whether every table with rows has statistics: one small query, for every open of a store.
        Tables,
        // Whether every index of a table with rows has them: after an upgrade, which may add indexes.
        Indexes,
    };

    // The tables that hold rows and lack statistics, as the check sees it.
    static QStringList tablesLackingStatistics(SQLite::Database& database, Check check);
    // Analyses those tables, each with a limited analysis so that a large table takes milliseconds; returns them.
    // Does nothing when none lacks them. Throws SQLite::Exception.
    static QStringList gatherMissing(SQLite::Database& database, Check check);
    // Rows of each index read by an analysis, as SQLite advises (100 to 1000).
    static constexpr int analysisLimit = 400;
};

} // namespace store
