/*
 * Pins down when an ObjectContext raises the change count it keeps for an entity. Each table row
 * runs one operation on the same small set of saved records, and the test compares the counts of
 * the listed entities before and after. Inserts, changed stored values, deletions and undo raise
 * the entities they touch; rollback, reset and merging raise all of them; reads, transient values
 * and setting an equal value raise none. The last test covers a rise that comes from the save
 * itself, when a reference to a deleted record is cleared.
 */
#include "StoreFixture.h"
#include "platform/store/ManagedObject.h"

#include <functional>
#include <ostream>

using store::ManagedObject;

namespace {

// A saved parent "Pa" with one child "Kid", and a second saved parent "Other"; undo starts empty.
struct Records
{
    store::ObjectContext* context;
    ManagedObject* parent;
    ManagedObject* child;
    ManagedObject* other;
};

struct ChangeCountCase
{
    const char* name;
    // Runs once between the two readings of the counts, and may hold checks of its own on the
    // steps in between.
    std::function<void(Records&)> operation;
    QStringList risingEntities; // the others keep their counts
};

void PrintTo(const ChangeCountCase& row, std::ostream* out)
{
    *out << row.name;
}

// The entities whose counts are compared, and also the expectation of the rows in which everything
// rises. An entity missing here is watched by no row.
const QStringList allEntities{"Parent", "Child", "Note", "Tag", "Profile"};

} // namespace

// The plain test at the end shares this fixture without a row, so code that serves both kinds of
// test must not call GetParam().
class ChangeCountTest : public StoreFixture, public ::testing::WithParamInterface<ChangeCountCase>
{};

TEST_P(ChangeCountTest, RisesForTheEntitiesWhoseStoredValuesChange)
{
    openStore();
    RecordingRecord* parent = insertParent(QStringLiteral("Pa"));
    RecordingRecord* child = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("Kid")}});
    child->setObject(QStringLiteral("parent"), parent);
    RecordingRecord* other = insertParent(QStringLiteral("Other"));
    saveOrFail();
    // Otherwise undo() in a row could reach back into the set-up.
    m_context->undoManager().removeAllActions();
    Records records{m_context.get(), parent, child, other};
    QHash<QString, quint64> before;
    // Read after the save, so the inserts and links of the set-up are already part of the
    // baseline.
    for (const QString& entity : allEntities)
        before.insert(entity, m_context->changeCount(entity));

    GetParam().operation(records);

    // A rising count may climb by more than one, as a single operation can touch several records;
    // a count outside the row's list has to stay exactly equal, which catches needless rises too.
    for (const QString& entity : allEntities) {
        if (GetParam().risingEntities.contains(entity))
            EXPECT_GT(m_context->changeCount(entity), before.value(entity)) << entity.toStdString();
        else
            EXPECT_EQ(m_context->changeCount(entity), before.value(entity)) << entity.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ChangeCountTest,
    ::testing::Values(
        ChangeCountCase{"Insert", [](Records& r) { r.context->insertObject(QStringLiteral("Tag")); }, {"Tag"}},
        ChangeCountCase{"SetValue",
                        [](Records& r) { r.parent->setValue(QStringLiteral("name"), QStringLiteral("Ma")); },
                        {"Parent"}},
        ChangeCountCase{
            "SetPrimitiveValue", [](Records& r) { r.child->setPrimitiveValue(QStringLiteral("age"), 4); }, {"Child"}},
        ChangeCountCase{"SetOnAnUnsavedRecord",
                        [](Records& r) {
                            ManagedObject* tag = r.context->insertObject(QStringLiteral("Tag"));
                            // The insert alone already raises the count of Tag, so the outer
                            // comparison would pass without the set; this reading in between
                            // isolates it.
                            const quint64 inserted = r.context->changeCount(QStringLiteral("Tag"));
                            tag->setPrimitiveValue(QStringLiteral("label"), QStringLiteral("new"));
                            EXPECT_GT(r.context->changeCount(QStringLiteral("Tag")), inserted);
                        },
                        {"Tag"}},
        ChangeCountCase{"SetToOneCountsForBothEnds",
                        [](Records& r) { r.child->setObject(QStringLiteral("parent"), r.other); },
                        {"Child", "Parent"}},
        ChangeCountCase{"AddToToMany",
                        [](Records& r) { r.other->addObject(QStringLiteral("children"), r.child); },
                        {"Child", "Parent"}},
        ChangeCountCase{"DeleteCascades", [](Records& r) { r.context->deleteObject(r.parent); }, {"Parent", "Child"}},
        ChangeCountCase{"UndoOfADelete",
                        [](Records& r) {
                            r.context->undoManager().beginUndoGrouping();
                            r.context->deleteObject(r.other);
                            r.context->undoManager().endUndoGrouping();
                            // The deletion has already raised the count; this reading shows that
                            // the undo raises it further instead of returning it to its former
                            // value.
                            const quint64 deleted = r.context->changeCount(QStringLiteral("Parent"));
                            r.context->undoManager().undo();
                            EXPECT_GT(r.context->changeCount(QStringLiteral("Parent")), deleted);
                            EXPECT_FALSE(r.other->isDeleted());
                        },
                        {"Parent"}},
        ChangeCountCase{"Rollback", [](Records& r) { r.context->rollback(); }, allEntities},
        ChangeCountCase{"Reset", [](Records& r) { r.context->reset(); }, allEntities},
        ChangeCountCase{"Merge",
                        [](Records& r) {
                            store::SaveNotification saved;
                            // Only the parent is named as updated, yet the merge is expected to
                            // raise every listed entity, even those without a changed record.
                            saved.updatedObjects.append(r.parent->objectID());
                            r.context->mergeChangesFromContextDidSave(saved);
                        },
                        allEntities},
        ChangeCountCase{"SaveWritesWithoutChanging",
                        [](Records& r) {
                            r.parent->setValue(QStringLiteral("rank"), 9);
                            // Taken after the change, so the equality below speaks for the save
                            // alone; the outer comparison still sees Parent rise through
                            // setValue().
                            const quint64 changed = r.context->changeCount(QStringLiteral("Parent"));
                            ASSERT_TRUE(r.context->save());
                            EXPECT_EQ(r.context->changeCount(QStringLiteral("Parent")), changed);
                        },
                        {"Parent"}},
        ChangeCountCase{"SetTransientValue",
                        [](Records& r) { r.parent->setValue(QStringLiteral("scratch"), QStringLiteral("note")); },
                        {}},
        ChangeCountCase{"SetTheSameValue",
                        [](Records& r) { r.parent->setValue(QStringLiteral("name"), QStringLiteral("Pa")); },
                        {}},
        ChangeCountCase{
            "SetTheSameToOne", [](Records& r) { r.child->setObject(QStringLiteral("parent"), r.parent); }, {}},
        ChangeCountCase{"FetchAndRead",
                        [](Records& r) {
                            const auto parents = r.context->execute(store::FetchRequest(QStringLiteral("Parent")));
                            // A failed assertion leaves only this lambda, so the comparison of the
                            // counts still runs.
                            ASSERT_TRUE(parents.has_value());
                            EXPECT_EQ(r.parent->objects(QStringLiteral("children")).size(), 1);
                            EXPECT_EQ(r.child->stringValue(QStringLiteral("name")), QStringLiteral("Kid"));
                            EXPECT_EQ(r.context->count(store::FetchRequest(QStringLiteral("Child"))), 1);
                        },
                        {}}),
    [](const ::testing::TestParamInfo<ChangeCountCase>& info) { return std::string(info.param.name); });

TEST_F(ChangeCountTest, SavingTheDeletionOfARecordCountsForTheRecordsThatPointedAtIt)
{
    openStore();
    RecordingRecord* child = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("Kid")}});
    RecordingRecord* note = insert(QStringLiteral("Note"));
    note->setObject(QStringLiteral("favorite"), child);
    saveOrFail();
    m_context->deleteObject(child);
    // Read between deletion and save, so a rise caused by deleteObject() cannot satisfy the last
    // check; it has to come from the save.
    const quint64 beforeSave = m_context->changeCount(QStringLiteral("Note"));

    saveOrFail();

    EXPECT_EQ(note->object(QStringLiteral("favorite")), nullptr);
    EXPECT_GT(m_context->changeCount(QStringLiteral("Note")), beforeSave);
}
