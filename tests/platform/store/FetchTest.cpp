#include "StoreFixture.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/Predicate.h"
#include "platform/store/StoreError.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gmock/gmock.h>

#include <ostream>

using store::FetchRequest;
using store::ManagedObject;

namespace {

QStringList namesOf(const QList<ManagedObject*>& records)
{
    QStringList names;
    for (const ManagedObject* record : records)
        names.append(record->stringValue(QStringLiteral("name")));
    return names;
}

} // namespace

// Saved: A1 B2 C3 D4 E5 (name and rank). Pending: F6 and G0 inserted, A changed to 7, D changed to 1, E deleted.
struct PendingFetchCase
{
    const char* name;
    const char* predicate; // empty for none
    bool ascending;
    int limit;
    QStringList expected;

    friend void PrintTo(const PendingFetchCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class PendingFetchTest : public StoreFixture, public ::testing::WithParamInterface<PendingFetchCase>
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        openStore();
        for (const char* name : {"A", "B", "C", "D", "E"})
            m_saved.insert(name, insertParent(QString::fromLatin1(name), int(m_saved.size()) + 1));
        saveOrFail();
        insertParent(QStringLiteral("F"), 6);
        insertParent(QStringLiteral("G"), 0);
        m_saved.value("A")->setValue(QStringLiteral("rank"), 7);
        m_saved.value("D")->setValue(QStringLiteral("rank"), 1);
        m_context->deleteObject(m_saved.value("E"));
    }

    QMap<QString, RecordingRecord*> m_saved;
};

TEST_P(PendingFetchTest, SeesInsertsAndChangesButNotDeletionsThenSortsAndLimits)
{
    const PendingFetchCase& row = GetParam();
    FetchRequest request(QStringLiteral("Parent"));
    if (*row.predicate)
        request.predicate = store::Predicate::format(QString::fromLatin1(row.predicate));
    request.sortDescriptors = {{QStringLiteral("rank"), row.ascending}};
    request.fetchLimit = row.limit;

    Error error;
    const auto records = m_context->execute(request, &error);
    ASSERT_TRUE(records.has_value()) << error.description().toStdString();
    EXPECT_EQ(namesOf(*records), row.expected);
    EXPECT_EQ(m_context->count(request, &error), std::optional<int>(int(row.expected.size())));
}

// "scratch" is transient, so the last predicates cannot run as SQL and are judged in memory.
INSTANTIATE_TEST_SUITE_P(
    Requests, PendingFetchTest,
    ::testing::Values(PendingFetchCase{"NoPredicate", "", true, 0, {"G", "D", "B", "C", "F", "A"}},
                      PendingFetchCase{"NoPredicateLimited", "", false, 2, {"A", "F"}},
                      PendingFetchCase{"InSql", "rank >= 3", false, 0, {"A", "F", "C"}},
                      PendingFetchCase{"InSqlLimited", "rank >= 3", true, 2, {"C", "F"}},
                      PendingFetchCase{"InSqlMatchingNoStoredRow", "rank > 5", true, 0, {"F", "A"}},
                      PendingFetchCase{"InMemory", "rank >= 3 AND scratch == nil", false, 0, {"A", "F", "C"}},
                      PendingFetchCase{"InMemoryLimited", "rank >= 3 AND scratch == nil", false, 1, {"A"}}),
    [](const auto& info) { return std::string(info.param.name); });

class FetchTest : public StoreFixture
{};

TEST_F(FetchTest, LimitAndOrderInTheStoreGiveWhatSortingInMemoryGives)
{
    openStore();
    // Equal ranks keep the order of their primary keys, in SQL as in memory.
    const QList<std::pair<QString, int>> parents{
        {"low", 1}, {"first5", 5}, {"nothing", -1}, {"second5", 5}, {"mid", 3}};
    for (const auto& [name, rank] : parents) {
        RecordingRecord* parent = insertParent(name, rank);
        if (rank < 0)
            parent->setValue(QStringLiteral("rank"), QVariant());
    }
    saveOrFail();
    store::ObjectContext unchanged(*m_coordinator);

    for (const bool ascending : {true, false}) {
        FetchRequest request(QStringLiteral("Parent"));
        request.sortDescriptors = {{QStringLiteral("rank"), ascending}};
        const QStringList everything = namesOf(*unchanged.execute(request));
        const QStringList expected = ascending ? QStringList{"nothing", "low", "mid", "first5", "second5"}
                                               : QStringList{"first5", "second5", "mid", "low", "nothing"};
        EXPECT_EQ(everything, expected);
        for (int limit = 1; limit <= 5; ++limit) {
            request.fetchLimit = limit;
            EXPECT_EQ(namesOf(*unchanged.execute(request)), everything.mid(0, limit))
                << "limit " << limit << (ascending ? " ascending" : " descending");
            EXPECT_EQ(unchanged.count(request), std::optional<int>(limit));
        }
    }
}

TEST_F(FetchTest, GivesOneRecordPerRowAndKeepsChangesMadeInMemory)
{
    openStore();
    insertParent(QStringLiteral("Ann"), 1);
    saveOrFail();
    store::ObjectContext other(*m_coordinator);
    FetchRequest request(QStringLiteral("Parent"));
    ManagedObject* first = other.execute(request)->first();
    first->setValue(QStringLiteral("rank"), 2);
    executeSql(QStringLiteral("UPDATE Parent SET name = 'changed behind its back'"));

    ManagedObject* second = other.execute(request)->first();

    EXPECT_EQ(second, first);
    EXPECT_EQ(second->intValue(QStringLiteral("rank")), 2);
    EXPECT_EQ(second->stringValue(QStringLiteral("name")), QStringLiteral("Ann"));
}

TEST_F(FetchTest, RowsSavedSinceTheLastFetchJoinTheRecordsAlreadyLoaded)
{
    openStore();
    insertParent(QStringLiteral("Ann"), 1);
    saveOrFail();
    store::ObjectContext other(*m_coordinator);
    FetchRequest request(QStringLiteral("Parent"));
    ManagedObject* ann = other.execute(request)->first();
    insertParent(QStringLiteral("Bob"), 2);
    saveOrFail();

    const QList<ManagedObject*> records = *other.execute(request);

    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0), ann);
    EXPECT_EQ(records.at(1)->stringValue(QStringLiteral("name")), QStringLiteral("Bob"));
}

TEST_F(FetchTest, FailsWithAnErrorWhenThereIsNoStoreOrNoSuchEntity)
{
    openStore();
    Error error;
    EXPECT_FALSE(m_context->execute(FetchRequest(QStringLiteral("Nothing")), &error).has_value());
    EXPECT_EQ(error.code(), store::StoreError::FetchFailed);

    store::StoreCoordinator withoutStore(*m_model);
    store::ObjectContext context(withoutStore);
    EXPECT_FALSE(context.execute(FetchRequest(QStringLiteral("Parent")), &error).has_value());
    EXPECT_EQ(error.code(), store::StoreError::NoStore);
    EXPECT_FALSE(context.count(FetchRequest(QStringLiteral("Parent")), &error).has_value());
    context.insertObject(QStringLiteral("Parent"));
    EXPECT_FALSE(context.save(&error));
    EXPECT_EQ(error.code(), store::StoreError::NoStore);
}

// The planner's statistics let queries narrow by the selective index: the notes of one parent by that parent, not
// by the favourite child they all share. Without them SQLite takes the favourite's index and reads every note. A
// store gets them when a context's connection closes (for the tables its queries used), and when it is opened or
// upgraded without them, so that its first query takes the narrow index already.
struct PlannerStatisticsCase
{
    const char* name;
    // Between the close of the filled store and the check: how the statistics went missing, and how the store
    // was opened again; nothing for the closed connection alone.
    QStringList sqlBeforeOpening;
    bool reopened;
    // The index the query takes before the store is opened again; the plain guess takes the favourite's.
    const char* indexBeforeOpening = "Note_favorite_index";
};

void PrintTo(const PlannerStatisticsCase& row, std::ostream* out)
{
    *out << row.name;
}

class PlannerStatisticsTest : public StoreFixture, public ::testing::WithParamInterface<PlannerStatisticsCase>
{
protected:
    // The plan of the query for one parent's favourite notes, on a connection of its own.
    QString notePlan() const
    {
        SQLite::Database database(storePath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement plan(database,
                               "EXPLAIN QUERY PLAN SELECT * FROM \"Note\" WHERE \"parent\" = 50 AND \"favorite\" = 1");
        return plan.executeStep() ? QString::fromStdString(plan.getColumn(3).getString()) : QString();
    }
};

TEST_P(PlannerStatisticsTest, QueriesOfTheNotesTakeTheNarrowIndex)
{
    openStore();
    RecordingRecord* child = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("Kid")}});
    RecordingRecord* parent = nullptr;
    for (int number = 0; number < 50; ++number) {
        parent = insertParent(QStringLiteral("p%1").arg(number));
        RecordingRecord* note = insert(QStringLiteral("Note"));
        note->setObject(QStringLiteral("parent"), parent);
        note->setObject(QStringLiteral("favorite"), child);
    }
    saveOrFail();
    const QVariantList arguments{QVariant::fromValue<ManagedObject*>(parent),
                                 QVariant::fromValue<ManagedObject*>(child)};
    ASSERT_EQ(fetch(QStringLiteral("Note"), QStringLiteral("parent = %@ AND favorite = %@"), arguments).size(), 1);
    closeStore();
    for (const QString& sql : GetParam().sqlBeforeOpening)
        executeSql(sql);
    if (GetParam().reopened) {
        ASSERT_THAT(notePlan().toStdString(), ::testing::HasSubstr(GetParam().indexBeforeOpening))
            << "without statistics";
        openStore();
        EXPECT_EQ(m_coordinator->metadata().modelVersion, TestModel::currentVersion);
    }

    EXPECT_THAT(notePlan().toStdString(), ::testing::HasSubstr("Note_parent_index"));
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT idx FROM sqlite_stat1 WHERE tbl = 'Note' ORDER BY idx")),
              (QStringList{"Note_favorite_index", "Note_parent_index"}))
        << "statistics of every index of the notes";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlannerStatisticsTest,
    ::testing::Values(PlannerStatisticsCase{"AfterAClosedConnection", {}, false},
                      PlannerStatisticsCase{"FromTheFirstOpenOfAStoreWithout", {"DROP TABLE sqlite_stat1"}, true},
                      PlannerStatisticsCase{
                          "FromTheFirstOpenOfAStoreWithEmptyStatistics", {"DELETE FROM sqlite_stat1"}, true},
                      PlannerStatisticsCase{
                          "FromTheUpgradeOfAStoreWithout",
                          {"DROP TABLE sqlite_stat1", "UPDATE _metadata SET value = '1' WHERE key = 'modelVersion'"},
                          true},
                      // The table has statistics, one of its indexes (as if the upgrade had added it) has none;
                      // those of the other make the plain guess right here, so the statistics tell.
                      PlannerStatisticsCase{"FromTheUpgradeOfAStoreWithoutThoseOfOneIndex",
                                            {"DELETE FROM sqlite_stat1 WHERE idx = 'Note_parent_index'",
                                             "UPDATE _metadata SET value = '1' WHERE key = 'modelVersion'"},
                                            true,
                                            "Note_parent_index"}),
    [](const ::testing::TestParamInfo<PlannerStatisticsCase>& info) { return std::string(info.param.name); });

// An open looks at the statistics and leaves those it finds alone: a store that has them opens without an
// analysis, as the stand-in figures that stay behind show.
TEST_F(FetchTest, AStoreWithStatisticsOpensWithoutAnAnalysis)
{
    openStore();
    insertParent(QStringLiteral("Ann"));
    insertParent(QStringLiteral("Bob"));
    saveOrFail();
    closeStore();
    executeSql(QStringLiteral("ANALYZE"));
    executeSql(QStringLiteral("UPDATE sqlite_stat1 SET stat = '1000 7' WHERE idx = 'Parent_name_index'"));
    executeSql(QStringLiteral("UPDATE sqlite_stat1 SET stat = '1000 1000' WHERE idx = 'Parent_profile_index'"));

    openStore();

    EXPECT_EQ(queryColumn(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE tbl = 'Parent' ORDER BY idx")),
              (QStringList{"1000 7", "1000 1000"}));
}
