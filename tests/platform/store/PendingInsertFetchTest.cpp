#include "StoreFixture.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/Predicate.h"

#include <algorithm>
#include <ostream>

using store::FetchRequest;
using store::ManagedObject;

namespace {

// What happens to the many pending inserts of several entities before the fetch.
enum class Step
{
    Nothing,
    DeleteSomePending,
    UndoTheLastInserts,
    UndoAndRedoTheLastInserts,
    SaveHalfwayThenChange,
};

struct PendingInsertCase
{
    const char* name;
    const char* predicate; // empty for none
    Step step;

    friend void PrintTo(const PendingInsertCase& testCase, std::ostream* out) { *out << testCase.name; }
};

struct ReferenceParent
{
    QString name;
    int rank;
    bool alive;
};

constexpr int parentCount = 40;
constexpr int undoneFrom = 30;
constexpr int savedUpTo = 20;

} // namespace

// Fetches of an entity among many pending inserts of others give what a plain list of the records, kept in the
// order they were made, gives.
class PendingInsertFetchTest : public StoreFixture, public ::testing::WithParamInterface<PendingInsertCase>
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        openStore();
    }

    void insertAll(Step step)
    {
        for (int index = 0; index < parentCount; ++index) {
            if (index == undoneFrom && (step == Step::UndoTheLastInserts || step == Step::UndoAndRedoTheLastInserts)) {
                m_context->undoManager().removeAllActions();
                m_context->undoManager().beginUndoGrouping();
            }
            if (index == savedUpTo && step == Step::SaveHalfwayThenChange)
                saveOrFail();
            const QString name = QStringLiteral("P%1").arg(index);
            m_parents.append(insertParent(name, index % 4));
            m_reference.append({name, index % 4, true});
            insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("c%1").arg(index)}});
            insert(QStringLiteral("Tag"), {{QStringLiteral("label"), QStringLiteral("t%1").arg(index)}});
        }
    }

    void apply(Step step)
    {
        switch (step) {
        case Step::Nothing:
            break;
        case Step::DeleteSomePending:
            for (int index = 0; index < parentCount; index += 3)
                remove(index);
            break;
        case Step::UndoTheLastInserts:
            m_context->undoManager().endUndoGrouping();
            m_context->undoManager().undo();
            for (int index = undoneFrom; index < parentCount; ++index)
                m_reference[index].alive = false;
            break;
        case Step::UndoAndRedoTheLastInserts:
            m_context->undoManager().endUndoGrouping();
            m_context->undoManager().undo();
            m_context->undoManager().redo();
            break;
        case Step::SaveHalfwayThenChange:
            setRank(1, 3);  // saved, now matches "rank >= 2"
            setRank(3, 0);  // saved, no longer matches
            setRank(22, 3); // pending
            remove(5);      // saved
            remove(25);     // pending
            break;
        }
    }

    void setRank(int index, int rank)
    {
        m_parents.at(index)->setValue(QStringLiteral("rank"), rank);
        m_reference[index].rank = rank;
    }

    void remove(int index)
    {
        m_context->deleteObject(m_parents.at(index));
        m_reference[index].alive = false;
    }

    QStringList expected(bool sortedByRank) const
    {
        QList<ReferenceParent> chosen;
        for (const ReferenceParent& parent : m_reference) {
            if (parent.alive && (!*GetParam().predicate || parent.rank >= 2))
                chosen.append(parent);
        }
        if (sortedByRank)
            std::stable_sort(
                chosen.begin(), chosen.end(),
                [](const ReferenceParent& left, const ReferenceParent& right) { return left.rank < right.rank; });
        QStringList names;
        for (const ReferenceParent& parent : chosen)
            names.append(parent.name);
        return names;
    }

    QList<RecordingRecord*> m_parents;
    QList<ReferenceParent> m_reference;
};

TEST_P(PendingInsertFetchTest, GivesTheRecordsAPlainListGivesInTheSameOrder)
{
    const PendingInsertCase& row = GetParam();
    insertAll(row.step);
    apply(row.step);

    for (const bool sortedByRank : {false, true}) {
        FetchRequest request(QStringLiteral("Parent"));
        if (*row.predicate)
            request.predicate = store::Predicate::format(QString::fromLatin1(row.predicate));
        if (sortedByRank)
            request.sortDescriptors = {{QStringLiteral("rank"), true}};
        Error error;
        const auto records = m_context->execute(request, &error);
        ASSERT_TRUE(records.has_value()) << error.description().toStdString();
        QStringList names;
        for (const ManagedObject* record : *records)
            names.append(record->stringValue(QStringLiteral("name")));
        EXPECT_EQ(names, expected(sortedByRank)) << (sortedByRank ? "sorted by rank" : "unsorted");
        EXPECT_EQ(m_context->count(request, &error), std::optional<int>(int(names.size())));
    }
    const int expectedOthers = row.step == Step::UndoTheLastInserts ? undoneFrom : parentCount;
    EXPECT_EQ(fetch(QStringLiteral("Child")).size(), expectedOthers);
    EXPECT_EQ(fetch(QStringLiteral("Tag")).size(), expectedOthers);
}

// "scratch" is transient, so the in-memory predicate is judged on every record.
INSTANTIATE_TEST_SUITE_P(
    Steps, PendingInsertFetchTest,
    ::testing::Values(
        PendingInsertCase{"NoPredicate", "", Step::Nothing}, PendingInsertCase{"InSql", "rank >= 2", Step::Nothing},
        PendingInsertCase{"InMemory", "rank >= 2 AND scratch == nil", Step::Nothing},
        PendingInsertCase{"DeletedPendingInSql", "rank >= 2", Step::DeleteSomePending},
        PendingInsertCase{"DeletedPendingNoPredicate", "", Step::DeleteSomePending},
        PendingInsertCase{"UndoneInserts", "rank >= 2", Step::UndoTheLastInserts},
        PendingInsertCase{"RedoneInserts", "rank >= 2 AND scratch == nil", Step::UndoAndRedoTheLastInserts},
        PendingInsertCase{"SavedHalfwayInSql", "rank >= 2", Step::SaveHalfwayThenChange},
        PendingInsertCase{"SavedHalfwayInMemory", "rank >= 2 AND scratch == nil", Step::SaveHalfwayThenChange},
        PendingInsertCase{"SavedHalfwayNoPredicate", "", Step::SaveHalfwayThenChange}),
    [](const auto& info) { return std::string(info.param.name); });
