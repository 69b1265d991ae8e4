/*
 * Fetches "Parent" records while the context holds many unsaved inserts of three entities, and
 * checks names, order and count against a plain list. insertAll makes the records index by index
 * and apply then carries out the step of the case, both keeping the context and the list in
 * agreement. The fetches run before the step and again after it, so the second round asks a
 * context that has already answered the same requests. For the two steps that undo inserts,
 * insertAll opens an undo group which apply closes, so both must get the same step, in that order.
 */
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
    UndoChangesOfPending,
    RollBackThenInsertMore,
};

// What the plain list knows of one Parent. A removed record keeps its entry with alive set to
// false, because taking it out would shift the later entries away from their counterparts in
// m_parents.
struct ReferenceParent
{
    QString name;
    int rank;
    bool alive;
};

// What the predicate of a case chooses among the reference's records.
using ReferenceFilter = bool (*)(const ReferenceParent&);

bool everyParent(const ReferenceParent&)
{
    return true;
}

bool rankAtLeast2(const ReferenceParent& parent)
{
    return parent.rank >= 2;
}

// Also serves "rank = YES", where the case expects YES to equal the number 1.
bool rank1(const ReferenceParent& parent)
{
    return parent.rank == 1;
}

bool rank2(const ReferenceParent& parent)
{
    return parent.rank == 2;
}

bool rank3(const ReferenceParent& parent)
{
    return parent.rank == 3;
}

// Serves "rank = 2.5". Ranks are whole numbers, so a constant cut to 2 or rounded to 3 would bring
// in records and fail the case.
bool noParent(const ReferenceParent&)
{
    return false;
}

// Goes by the current name and not by the index: while index 7 is called P70 and index 11 is
// called P7, it picks index 11.
bool namedP7(const ReferenceParent& parent)
{
    return parent.name == QLatin1String("P7");
}

struct PendingInsertCase
{
    // Becomes part of the test's name in GoogleTest, so it must be unique in the suite and made of
    // letters and digits.
    const char* name;
    const char* predicate; // empty for none
    // Has to select the same records as the predicate text, since the expected names come from
    // this function alone.
    ReferenceFilter chooses;
    Step step;

    friend void PrintTo(const PendingInsertCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// Ranks are index % 4, so forty indices give ten records for each rank from 0 to 3; rank 2 holds
// P2, P6 and so on up to P38.
constexpr int parentCount = 40;
// The undo takes away indices 30 to 39. Of rank 2 it removes P30, P34 and P38, which leaves seven.
constexpr int undoneFrom = 30;
constexpr int savedUpTo = 20;
// These get the indices 40 to 49, so "rank = 2" then finds just P42 and P46.
constexpr int insertedAfterRollback = 10;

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
            // Clearing the actions of the first thirty indices and opening a group here makes one
            // undo cover exactly the last ten, with their Child and Tag records. The group is
            // still open during the first fetches.
            if (index == undoneFrom && (step == Step::UndoTheLastInserts || step == Step::UndoAndRedoTheLastInserts)) {
                m_context->undoManager().removeAllActions();
                m_context->undoManager().beginUndoGrouping();
            }
            if (index == savedUpTo && step == Step::SaveHalfwayThenChange) {
                // Fetching while indices 0 to 19 are still pending means the save acts on records
                // that fetches have already seen as pending.
                expectFetchesGiveTheReference("before the save");
                saveOrFail();
            }
            insertParentAndReference(index);
            // A Child and a Tag after each Parent interleave the entities, so a fetch has to pick
            // its own records out of the mix and still keep their order.
            insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("c%1").arg(index)}});
            insert(QStringLiteral("Tag"), {{QStringLiteral("label"), QStringLiteral("t%1").arg(index)}});
        }
    }

    // Appends to both lists, so one index names the same record in each. Indices must therefore be
    // inserted in rising order without gaps.
    void insertParentAndReference(int index)
    {
        const QString name = QStringLiteral("P%1").arg(index);
        m_parents.append(insertParent(name, index % 4));
        m_reference.append({name, index % 4, true});
    }

    void apply(Step step)
    {
        switch (step) {
        case Step::Nothing:
            break;
        case Step::DeleteSomePending:
            // Removes indices 0, 3, 6 up to 39, fourteen in all. Of rank 2 these are P6, P18 and
            // P30, so seven remain.
            for (int index = 0; index < parentCount; index += 3)
                remove(index);
            break;
        case Step::UndoTheLastInserts:
            m_context->undoManager().endUndoGrouping();
            m_context->undoManager().undo();
            for (int index = undoneFrom; index < parentCount; ++index)
                m_reference[index].alive = false;
            break;
        // The reference stays as it was, because the redo has to bring back all ten records in
        // their old places.
        case Step::UndoAndRedoTheLastInserts:
            m_context->undoManager().endUndoGrouping();
            m_context->undoManager().undo();
            m_context->undoManager().redo();
            break;
        // For "rank = 3" this adds P1 and P22 and drops P3, giving eleven names. Indices 5 and 25
        // have rank 1, so their removal shows only in the case without a predicate.
        case Step::SaveHalfwayThenChange:
            setRank(1, 3);  // saved, now matches "rank >= 2"
            setRank(3, 0);  // saved, no longer matches
            setRank(22, 3); // pending
            remove(5);      // saved
            remove(25);     // pending
            break;
        case Step::UndoChangesOfPending: {
            // setRank and setName change the reference as well, while undo reverts only the
            // context, so the copy must be taken before the first change.
            const QList<ReferenceParent> before = m_reference;
            // Without clearing the earlier actions, the inserts would remain on the undo stack;
            // the group then makes one undo revert all four changes.
            m_context->undoManager().removeAllActions();
            m_context->undoManager().beginUndoGrouping();
            // Index 6 leaves rank 2 and index 9 joins it, so "rank = 2" loses one record and gains
            // another until the undo.
            setRank(6, 1);
            setRank(9, 2);
            setName(7, QStringLiteral("P70"));
            setName(11, QStringLiteral("P7"));
            m_context->undoManager().endUndoGrouping();
            expectFetchesGiveTheReference("after the changes");
            m_context->undoManager().undo();
            m_reference = before;
            break;
        }
        case Step::RollBackThenInsertMore:
            // Nothing was saved in this step, so no Parent survives the rollback. The old entries
            // stay as dead ones, which keeps the new records at the positions from 40 on.
            m_context->rollback();
            for (ReferenceParent& parent : m_reference)
                parent.alive = false;
            for (int index = parentCount; index < parentCount + insertedAfterRollback; ++index)
                insertParentAndReference(index);
            break;
        }
    }

    // Runs the request of the case unsorted and sorted by rank. A failed fetch ends only this
    // function, and the calling test goes on.
    void expectFetchesGiveTheReference(const char* when)
    {
        for (const bool sortedByRank : {false, true}) {
            FetchRequest request(QStringLiteral("Parent"));
            // Looks at the first character, so an empty text leaves the request without a
            // predicate.
            if (*GetParam().predicate)
                request.predicate = store::Predicate::format(QString::fromLatin1(GetParam().predicate));
            if (sortedByRank)
                request.sortDescriptors = {{QStringLiteral("rank"), true}};
            Error error;
            const auto records = m_context->execute(request, &error);
            ASSERT_TRUE(records.has_value()) << error.description().toStdString();
            QStringList names;
            for (const ManagedObject* record : *records)
                names.append(record->stringValue(QStringLiteral("name")));
            EXPECT_EQ(names, expected(sortedByRank)) << when << (sortedByRank ? ", sorted by rank" : ", unsorted");
            // The count is held against the number of names fetched, so it must also take pending
            // inserts and deletes into account.
            EXPECT_EQ(m_context->count(request, &error), std::optional<int>(int(names.size()))) << when;
        }
    }

    void setRank(int index, int rank)
    {
        m_parents.at(index)->setValue(QStringLiteral("rank"), rank);
        m_reference[index].rank = rank;
    }

    void setName(int index, const QString& name)
    {
        m_parents.at(index)->setValue(QStringLiteral("name"), name);
        m_reference[index].name = name;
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
            if (parent.alive && GetParam().chooses(parent))
                chosen.append(parent);
        }
        // Records of equal rank must stay in the order they were made, hence the stable sort:
        // "rank >= 2" gives P2, P6 up to P38 and then P3, P7 up to P39.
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
    // The first fetches index the pending records by the value asked for; the step then changes them.
    expectFetchesGiveTheReference("after the inserts");
    apply(row.step);
    expectFetchesGiveTheReference("after the step");

    // The steps delete and change only Parents, so normally all forty Child and Tag records
    // remain. Undoing the last ten indices leaves thirty, and after the rollback only Parents are
    // inserted again.
    int expectedOthers = parentCount;
    if (row.step == Step::UndoTheLastInserts)
        expectedOthers = undoneFrom;
    else if (row.step == Step::RollBackThenInsertMore)
        expectedOthers = 0;
    EXPECT_EQ(fetch(QStringLiteral("Child")).size(), expectedOthers);
    EXPECT_EQ(fetch(QStringLiteral("Tag")).size(), expectedOthers);
}

// "scratch" is transient, so the in-memory predicate is judged on every record. Equalities of an attribute
// with a constant read the pending records by value.
INSTANTIATE_TEST_SUITE_P(
    Steps, PendingInsertFetchTest,
    ::testing::Values(
        PendingInsertCase{"NoPredicate", "", everyParent, Step::Nothing},
        PendingInsertCase{"InSql", "rank >= 2", rankAtLeast2, Step::Nothing},
        PendingInsertCase{"InMemory", "rank >= 2 AND scratch == nil", rankAtLeast2, Step::Nothing},
        PendingInsertCase{"DeletedPendingInSql", "rank >= 2", rankAtLeast2, Step::DeleteSomePending},
        PendingInsertCase{"DeletedPendingNoPredicate", "", everyParent, Step::DeleteSomePending},
        PendingInsertCase{"UndoneInserts", "rank >= 2", rankAtLeast2, Step::UndoTheLastInserts},
        PendingInsertCase{"RedoneInserts", "rank >= 2 AND scratch == nil", rankAtLeast2,
                          Step::UndoAndRedoTheLastInserts},
        PendingInsertCase{"SavedHalfwayInSql", "rank >= 2", rankAtLeast2, Step::SaveHalfwayThenChange},
        PendingInsertCase{"SavedHalfwayInMemory", "rank >= 2 AND scratch == nil", rankAtLeast2,
                          Step::SaveHalfwayThenChange},
        PendingInsertCase{"SavedHalfwayNoPredicate", "", everyParent, Step::SaveHalfwayThenChange},
        PendingInsertCase{"EqualInSql", "rank = 2", rank2, Step::Nothing},
        PendingInsertCase{"EqualInMemory", "rank == 2 AND scratch == nil", rank2, Step::Nothing},
        PendingInsertCase{"EqualText", "name = 'P7'", namedP7, Step::Nothing},
        PendingInsertCase{"EqualWholeDoubleOnTheLeft", "2.0 == rank", rank2, Step::Nothing},
        PendingInsertCase{"EqualFraction", "rank = 2.5", noParent, Step::Nothing},
        PendingInsertCase{"EqualBoolean", "rank = YES AND scratch == nil", rank1, Step::Nothing},
        PendingInsertCase{"EqualOptionsNotIndexed", "name ==[c] 'p7'", namedP7, Step::Nothing},
        PendingInsertCase{"EqualDeletedPending", "rank = 2", rank2, Step::DeleteSomePending},
        PendingInsertCase{"EqualUndoneInserts", "rank = 2", rank2, Step::UndoTheLastInserts},
        PendingInsertCase{"EqualRedoneInserts", "rank == 2 AND scratch == nil", rank2, Step::UndoAndRedoTheLastInserts},
        PendingInsertCase{"EqualSavedHalfwayThenChanged", "rank = 3", rank3, Step::SaveHalfwayThenChange},
        PendingInsertCase{"EqualChangesOfPendingUndone", "rank = 2", rank2, Step::UndoChangesOfPending},
        PendingInsertCase{"EqualTextChangeOfPendingUndone", "name = 'P7'", namedP7, Step::UndoChangesOfPending},
        PendingInsertCase{"EqualRolledBackThenInserted", "rank = 2", rank2, Step::RollBackThenInsertMore}),
    [](const auto& info) { return std::string(info.param.name); });
