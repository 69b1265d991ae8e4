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
    std::function<void(Records&)> operation;
    bool counts;
};

void PrintTo(const ChangeCountCase& row, std::ostream* out)
{
    *out << row.name;
}

} // namespace

class ChangeCountTest : public StoreFixture, public ::testing::WithParamInterface<ChangeCountCase>
{};

TEST_P(ChangeCountTest, RisesWithEveryStoredChangeAndOnlyThen)
{
    openStore();
    RecordingRecord* parent = insertParent(QStringLiteral("Pa"));
    RecordingRecord* child = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("Kid")}});
    child->setObject(QStringLiteral("parent"), parent);
    RecordingRecord* other = insertParent(QStringLiteral("Other"));
    saveOrFail();
    m_context->undoManager().removeAllActions();
    Records records{m_context.get(), parent, child, other};
    const quint64 before = m_context->changeCount();

    GetParam().operation(records);

    if (GetParam().counts)
        EXPECT_GT(m_context->changeCount(), before);
    else
        EXPECT_EQ(m_context->changeCount(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ChangeCountTest,
    ::testing::Values(
        ChangeCountCase{"Insert", [](Records& r) { r.context->insertObject(QStringLiteral("Tag")); }, true},
        ChangeCountCase{"SetValue",
                        [](Records& r) { r.parent->setValue(QStringLiteral("name"), QStringLiteral("Ma")); }, true},
        ChangeCountCase{"SetPrimitiveValue", [](Records& r) { r.parent->setPrimitiveValue(QStringLiteral("rank"), 4); },
                        true},
        ChangeCountCase{"SetOnAnUnsavedRecord",
                        [](Records& r) {
                            ManagedObject* tag = r.context->insertObject(QStringLiteral("Tag"));
                            const quint64 inserted = r.context->changeCount();
                            tag->setPrimitiveValue(QStringLiteral("label"), QStringLiteral("new"));
                            EXPECT_GT(r.context->changeCount(), inserted);
                        },
                        true},
        ChangeCountCase{"SetToOne", [](Records& r) { r.child->setObject(QStringLiteral("parent"), r.other); }, true},
        ChangeCountCase{"AddToToMany", [](Records& r) { r.other->addObject(QStringLiteral("children"), r.child); },
                        true},
        ChangeCountCase{"Delete", [](Records& r) { r.context->deleteObject(r.child); }, true},
        ChangeCountCase{"UndoOfADelete",
                        [](Records& r) {
                            r.context->undoManager().beginUndoGrouping();
                            r.context->deleteObject(r.other);
                            r.context->undoManager().endUndoGrouping();
                            const quint64 deleted = r.context->changeCount();
                            r.context->undoManager().undo();
                            EXPECT_GT(r.context->changeCount(), deleted);
                            EXPECT_FALSE(r.other->isDeleted());
                        },
                        true},
        ChangeCountCase{"Save",
                        [](Records& r) {
                            r.parent->setValue(QStringLiteral("rank"), 9);
                            const quint64 changed = r.context->changeCount();
                            ASSERT_TRUE(r.context->save());
                            EXPECT_GT(r.context->changeCount(), changed);
                        },
                        true},
        ChangeCountCase{"Rollback", [](Records& r) { r.context->rollback(); }, true},
        ChangeCountCase{"Reset", [](Records& r) { r.context->reset(); }, true},
        ChangeCountCase{"Merge",
                        [](Records& r) {
                            store::SaveNotification saved;
                            saved.updatedObjects.append(r.parent->objectID());
                            r.context->mergeChangesFromContextDidSave(saved);
                        },
                        true},
        ChangeCountCase{"SetTransientValue",
                        [](Records& r) { r.parent->setValue(QStringLiteral("scratch"), QStringLiteral("note")); },
                        false},
        ChangeCountCase{"SetTheSameValue",
                        [](Records& r) { r.parent->setValue(QStringLiteral("name"), QStringLiteral("Pa")); }, false},
        ChangeCountCase{"SetTheSameToOne", [](Records& r) { r.child->setObject(QStringLiteral("parent"), r.parent); },
                        false},
        ChangeCountCase{"FetchAndRead",
                        [](Records& r) {
                            const auto parents = r.context->execute(store::FetchRequest(QStringLiteral("Parent")));
                            ASSERT_TRUE(parents.has_value());
                            EXPECT_EQ(r.parent->objects(QStringLiteral("children")).size(), 1);
                            EXPECT_EQ(r.child->stringValue(QStringLiteral("name")), QStringLiteral("Kid"));
                            EXPECT_EQ(r.context->count(store::FetchRequest(QStringLiteral("Child"))), 1);
                        },
                        false}),
    [](const ::testing::TestParamInfo<ChangeCountCase>& info) { return std::string(info.param.name); });
