/*
 * Checks how one context takes over what another context of the same coordinator saved. The saving
 * context's didSave signal is connected to mergeChangesFromContextDidSave() of the main context,
 * through the event queue when a worker thread saves and directly within one thread. Records the
 * main context already holds must then show the new values, relations and deletions, while its own
 * unsaved changes stay.
 */
#include "StoreFixture.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/Predicate.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

using store::FetchRequest;
using store::ManagedObject;
using store::ObjectContext;

class MergeTest : public StoreFixture
{};

TEST_F(MergeTest, TheMainContextSeesWhatAWorkerSavedAndKeepsItsOwnChanges)
{
    openStore();
    RecordingRecord* kept = insertParent(QStringLiteral("kept"), 1);
    insert(QStringLiteral("Child"), {{QStringLiteral("name"), QStringLiteral("old child")}})
        ->setObject(QStringLiteral("parent"), kept);
    RecordingRecord* edited = insertParent(QStringLiteral("edited"), 2);
    RecordingRecord* removed = insertParent(QStringLiteral("removed"), 3);
    saveOrFail();
    ASSERT_EQ(kept->objects(QStringLiteral("children")).size(), 1);
    edited->setValue(QStringLiteral("rank"), 20); // a change of the main context, not saved
    // Drops the hooks recorded so far, so that the check at the end sees only what the merge would
    // cause.
    edited->events.clear();
    // Only the id goes to the worker, whose own context makes its own object for the record.
    const store::ObjectID keptId = kept->objectID();
    QSignalSpy merged(m_context.get(), &ObjectContext::didMergeChanges);

    QThread* worker = QThread::create([this, keptId] {
        ObjectContext context(*m_coordinator);
        // Queued, so that the merge runs in the main context's thread; a direct call would change
        // its records from the worker. The worker's context is gone by the time the merge runs.
        QObject::connect(&context, &ObjectContext::didSave, m_context.get(),
                         &ObjectContext::mergeChangesFromContextDidSave, Qt::QueuedConnection);
        ManagedObject* parent = context.existingObject(keptId);
        ManagedObject* child = context.insertObject(QStringLiteral("Child"));
        child->setValue(QStringLiteral("name"), QStringLiteral("new child"));
        child->setObject(QStringLiteral("parent"), parent);
        FetchRequest request(QStringLiteral("Parent"));
        request.predicate = store::Predicate::format(
            QStringLiteral("name IN %@"), {QStringList{QStringLiteral("edited"), QStringLiteral("removed")}});
        // The order fixes the indexes below: "edited" comes at 0 and "removed" at 1.
        request.sortDescriptors = {{QStringLiteral("name"), true}};
        const QList<ManagedObject*> others = *context.execute(request);
        others.at(0)->setValue(QStringLiteral("name"), QStringLiteral("edited elsewhere"));
        others.at(0)->setValue(QStringLiteral("rank"), 5);
        context.deleteObject(others.at(1));
        EXPECT_TRUE(context.save());
    });
    worker->start();
    worker->wait();
    delete worker;
    // Delivers the queued merge; until then the main context has heard nothing of the save.
    QCoreApplication::processEvents();

    ASSERT_EQ(merged.size(), 1);
    QStringList childNames;
    for (const ManagedObject* child : kept->objects(QStringLiteral("children")))
        childNames.append(child->stringValue(QStringLiteral("name")));
    EXPECT_EQ(childNames, (QStringList{"old child", "new child"}));
    EXPECT_EQ(edited->stringValue(QStringLiteral("name")), QStringLiteral("edited elsewhere"));
    // The merge goes by attribute: the worker saved a new name and rank 5, but only the rank was
    // changed here, so the name is taken over and 20 stays.
    EXPECT_EQ(edited->intValue(QStringLiteral("rank")), 20) << "the main context's own change stays";
    EXPECT_TRUE(removed->isDeleted());
    // The object can still be asked after the merge, but no longer belongs to a context.
    EXPECT_EQ(removed->context(), nullptr);
    EXPECT_EQ(fetch(QStringLiteral("Parent")).size(), 2);
    EXPECT_TRUE(edited->events.isEmpty()) << "merging calls no change hooks";

    saveOrFail();
    // The kept rank 20 now replaces the worker's 5 in the row, beside the worker's name.
    EXPECT_EQ(queryColumn(QStringLiteral("SELECT name || ' ' || rank FROM Parent ORDER BY name")),
              (QStringList{"edited elsewhere 20", "kept 1"}));
}

TEST_F(MergeTest, ARecordTheWorkerDeletedIsNoLongerReferencedWithoutInverse)
{
    openStore();
    RecordingRecord* child = insert(QStringLiteral("Child"));
    RecordingRecord* note = insert(QStringLiteral("Note"));
    note->setObject(QStringLiteral("favorite"), child);
    saveOrFail();
    const store::ObjectID childId = child->objectID();

    ObjectContext other(*m_coordinator);
    other.deleteObject(other.existingObject(childId));
    // Both contexts live in this thread, so the merge has finished when save() returns and no
    // events need processing.
    QObject::connect(&other, &ObjectContext::didSave, m_context.get(), &ObjectContext::mergeChangesFromContextDidSave);
    ASSERT_TRUE(other.save());

    EXPECT_TRUE(child->isDeleted());
    // With no inverse, the child cannot lead to the note, yet the reference must be cleared.
    EXPECT_EQ(note->object(QStringLiteral("favorite")), nullptr);
    // The cleared reference came from the store, so it does not count as a change to save.
    EXPECT_FALSE(note->hasChanges());
}
