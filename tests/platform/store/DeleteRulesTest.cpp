/*
 * Follows deletions from the context in memory to the rows of the database file. Deleting a parent
 * takes its children and profile with it and clears the link of its notes at once, before the
 * save. A reference without an inverse ends up cleared after the save, both in a loaded record and
 * in a row the context never read. Deleting a record that was never saved leaves no pending change
 * behind.
 */
#include "StoreFixture.h"
#include "platform/store/ManagedObject.h"

using store::ManagedObject;

class DeleteRulesTest : public StoreFixture
{};

// In a context that has loaded nothing but the parent, so the rules have to load what they act on.
TEST_F(DeleteRulesTest, CascadeAndNullifyApplyAtOnceAndReachTheFileAtSave)
{
    openStore();
    RecordingRecord* parent = insertParent(QStringLiteral("Ann"));
    for (const char* name : {"c1", "c2"})
        insert(QStringLiteral("Child"), {{QStringLiteral("name"), QString::fromLatin1(name)}})
            ->setObject(QStringLiteral("parent"), parent);
    insert(QStringLiteral("Note"), {{QStringLiteral("text"), QStringLiteral("n1")}})
        ->setObject(QStringLiteral("parent"), parent);
    insert(QStringLiteral("Profile"), {{QStringLiteral("motto"), QStringLiteral("m")}})
        ->setObject(QStringLiteral("parent"), parent);
    insertParent(QStringLiteral("Bob"));
    saveOrFail();

    store::ObjectContext context(*m_coordinator);
    ManagedObject* ann = context.existingObject(parent->objectID());
    ASSERT_NE(ann, nullptr);
    // Collected before the deletion, because the checks afterwards need the records themselves and
    // the links to them may be gone by then.
    const QList<ManagedObject*> children = ann->objects(QStringLiteral("children"));
    ManagedObject* note = ann->objects(QStringLiteral("notes")).value(0);
    ManagedObject* profile = ann->object(QStringLiteral("profile"));
    ASSERT_EQ(children.size(), 2);
    ASSERT_NE(note, nullptr);
    ASSERT_NE(profile, nullptr);

    context.deleteObject(ann);

    for (const ManagedObject* child : children)
        EXPECT_TRUE(child->isDeleted());
    EXPECT_TRUE(profile->isDeleted());
    EXPECT_FALSE(note->isDeleted());
    EXPECT_EQ(note->object(QStringLiteral("parent")), nullptr);
    EXPECT_TRUE(note->isUpdated());
    // Ann, two children and the profile make four; the note is only updated.
    EXPECT_EQ(context.deletedObjects().size(), 4);
    // The children are still rows in the file at this point, so the fetch has to leave out
    // deletions that are pending.
    EXPECT_TRUE(context.execute(store::FetchRequest(QStringLiteral("Child")))->isEmpty());

    Error error;
    ASSERT_TRUE(context.save(&error)) << error.description().toStdString();
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT name FROM Parent")), QStringList{"Bob"});
    EXPECT_EQ(queryValue(QStringLiteral("SELECT COUNT(*) FROM Child")).toInt(), 0);
    EXPECT_EQ(queryValue(QStringLiteral("SELECT COUNT(*) FROM Profile")).toInt(), 0);
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT parent FROM Note")), QStringList{"NULL"});
}

TEST_F(DeleteRulesTest, DeletingAnUnsavedRecordLeavesNothingToSave)
{
    openStore();
    RecordingRecord* parent = insertParent(QStringLiteral("Ann"));
    RecordingRecord* child = insert(QStringLiteral("Child"));
    child->setObject(QStringLiteral("parent"), parent);

    m_context->deleteObject(parent);

    // Insert and delete cancel out for both records, as the cascade takes the unsaved child along
    // with its parent.
    EXPECT_FALSE(m_context->hasChanges());
    EXPECT_TRUE(child->isDeleted());
    EXPECT_EQ(parent->context(), nullptr);
    saveOrFail();
    EXPECT_EQ(queryValue(QStringLiteral("SELECT COUNT(*) FROM Parent")).toInt(), 0);
}

TEST_F(DeleteRulesTest, NullsToOnesWithoutInverseThatPointAtADeletedRecord)
{
    openStore();
    RecordingRecord* parent = insertParent(QStringLiteral("Ann"));
    RecordingRecord* child = insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("Cid")}});
    child->setObject(QStringLiteral("parent"), parent);
    RecordingRecord* loadedNote = insert(QStringLiteral("Note"), {{QStringLiteral("text"), QStringLiteral("here")}});
    loadedNote->setObject(QStringLiteral("favorite"), child);
    saveOrFail();
    // A second note points at the child in the file only: this context never loads it.
    executeSql(QStringLiteral("INSERT INTO Note (text, favorite) VALUES ('elsewhere', %1)")
                   .arg(child->objectID().primaryKey()));

    m_context->deleteObject(child);
    saveOrFail();

    EXPECT_EQ(loadedNote->object(QStringLiteral("favorite")), nullptr);
    // Clearing the reference belongs to the save, so it must not leave the note marked as changed.
    EXPECT_FALSE(loadedNote->hasChanges());
    // Both notes, 'elsewhere' and 'here', lose the reference. The first was inserted by SQL alone,
    // so the clearing has to reach the table and not just the loaded records.
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT favorite FROM Note ORDER BY text")), (QStringList{"NULL", "NULL"}));
}
