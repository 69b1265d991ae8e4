#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectID.h"
#include "platform/store/PendingRecords.h"
#include "platform/store/SaveNotification.h"
#include "platform/store/UndoManager.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace store {

class EntityLayout;
class ManagedObject;
class SaveParticipant;
class StoreConnection;
class StoreCoordinator;

// A scratch pad of records on the store: it loads rows as records (one record object per row: an identity
// map), keeps every change in memory until save() writes them all in one transaction, and owns the records it
// made. A context and its connection belong to the thread that made it.
//
// Other threads make their own context on the same coordinator. To show what a worker saved, the main context
// merges the worker's notice, connected across threads with a queued connection:
//     connect(&workerContext, &ObjectContext::didSave, mainContext,
//             &ObjectContext::mergeChangesFromContextDidSave, Qt::QueuedConnection);
//
// Deleting a record applies the delete rules at once: cascade deletes the destination records, nullify takes
// the record out of the inverse relationship, deny lets the deletion stand until save(), which then fails while
// the relationship still holds records. To-ones without an inverse that point at a deleted record are nulled
// when the deletion is saved, in rows that were never loaded too.
class ObjectContext : public QObject
{
    Q_OBJECT

public:
    // Contexts made on the application's main thread register undo actions; others start with registration
    // disabled (workers import and never undo).
    explicit ObjectContext(StoreCoordinator& coordinator, QObject* parent = nullptr);
    ~ObjectContext() override;

    StoreCoordinator& coordinator() const { return m_coordinator; }
    UndoManager& undoManager() { return m_undoManager; }

    // A new record of the entity with a temporary id, its attributes at their defaults; calls awakeFromInsert().
    // Null for an entity the model lacks.
    ManagedObject* insertObject(const QString& entityName);
    void deleteObject(ManagedObject* record);

    bool hasChanges() const;
    // Rises with every change of what the entity's records hold for the store: an insert, a deletion, a stored
    // attribute or relationship set to another value (a relationship counts for the records at both ends), also
    // by undo and redo, and by every merge, rollback and reset. Transient attributes do not count, nor does a save,
    // which writes the values without changing them. A value worked out from the entity's records holds while its
    // count stays the same. 0 for an entity the model lacks.
    quint64 changeCount(const QString& entityName) const;
    // In the order of insertion.
    QList<ManagedObject*> insertedObjects() const;
    QList<ManagedObject*> updatedObjects() const;
    QList<ManagedObject*> deletedObjects() const;

    // Validates, then writes every pending change in one transaction. On failure nothing is written and every
    // change stays pending exactly as it was, so a later save tries again. After success the saved records have
    // permanent ids and didSave() is emitted.
    bool save(Error* error = nullptr);
    // Written in every save's transaction from now on (null for none); the participant must outlive the context
    // or be taken away first.
    void setSaveParticipant(SaveParticipant* participant) { m_saveParticipant = participant; }
    // Discards every pending change (and the undo stack).
    void rollback();
    // Forgets every record and frees it: pointers to records of this context dangle afterwards.
    void reset();

    // The record of the id, loading its row when needed; null when it is gone, deleted or never existed.
    ManagedObject* existingObject(const ObjectID& id);
    // The records of the entity's rows with those primary keys, in the same order, as existingObject() gives each:
    // the rows not loaded yet are read with one query.
    QList<ManagedObject*> existingObjects(const QString& entityName, const QList<qint64>& primaryKeys);
    // The id a URI of this store names; nullopt for another store's URI, an unknown entity or a malformed URI.
    std::optional<ObjectID> objectIDForURI(const QUrl& uri) const;

    // Sees this context's unsaved inserts and changes, and never its deleted records: records of the entity that
    // changed in memory (and unsaved ones) are judged by their values in memory, the others by the store. A
    // predicate through a relationship ("food.foodCode = 5") therefore sees an unsaved change of the related
    // record only for records of the entity that have changed themselves.
    std::optional<QList<ManagedObject*>> execute(const FetchRequest& request, Error* error = nullptr);
    std::optional<int> count(const FetchRequest& request, Error* error = nullptr);

    // Loads one relationship of many records of one entity with one query, where reading it record by record
    // would load the rows of each record on its own: the destinations of a to-one that are not loaded yet, or the
    // members of a to-many. Reading the relationship of those records then reads no row, and gives what it would
    // have given without this. Records already loaded, unsaved ones and what changed in memory stay as they are.
    // False (and nothing changed) for a name that is no relationship of the records' entity or when the store
    // cannot be read.
    bool prefetchRelationship(const QList<ManagedObject*>& records, const QString& relationshipName,
                              Error* error = nullptr);
    template <typename Record>
    bool prefetchRelationship(const QList<Record*>& records, const QString& relationshipName, Error* error = nullptr)
    {
        return prefetchRelationship(QList<ManagedObject*>(records.cbegin(), records.cend()), relationshipName, error);
    }

    // Brings what another context saved into this one: records it holds are refreshed from the store, keeping
    // the changes this context has made itself; deleted ones become gone.
    void mergeChangesFromContextDidSave(const store::SaveNotification& notification);

signals:
    void didSave(const store::SaveNotification& notification);
    void didMergeChanges(const store::SaveNotification& notification);

private:
    friend class ManagedObject;
    friend class ObjectHandle;
    friend class ContextSaver;
    friend class ContextFetcher;
    friend class ContextMerger;
    friend class DeletionPlan;
    friend class RelationshipPrefetcher;

    // Receives, for each row loadRows() gives, the key the row holds in one to-one column.
    struct StoredToOneKeys
    {
        int slot = -1;
        std::vector<qint64> keys;
    };

    const EntityLayout* layoutOf(const QString& entityName) const;
    StoreConnection* connection(Error* error);
    ManagedObject* adopt(std::unique_ptr<ManagedObject> record);
    static qint64 nextTemporaryNumber();
    ManagedObject* registered(const EntityLayout& entity, qint64 primaryKey) const;
    // The registered record of the row, or the row loaded; null when there is no such row.
    ManagedObject* objectForKey(const EntityLayout& entity, qint64 primaryKey);
    // The rows a "SELECT t0.*" statement gives, as records; rows already registered keep their state in memory.
    // Throws SQLite::Exception; needs the connection.
    QList<ManagedObject*> loadRows(const EntityLayout& entity, const QString& sql, const QVariantList& bindings,
                                   StoredToOneKeys* storedToOneKeys = nullptr);
    // The registered records of the rows a statement gives by their primary key (its first result column); nullopt
    // as soon as a row is not registered. Throws SQLite::Exception; needs the connection.
    std::optional<QList<ManagedObject*>> registeredRows(const EntityLayout& entity, const QString& keySql,
                                                        const QVariantList& bindings);
    void loadToMany(const ManagedObject& owner, int slot);
    // Marks the to-many loaded before its rows are read, so that record code run by the reading finds it so, and
    // gives the members added in memory until then.
    static QList<ManagedObject*> markToManyLoaded(const ManagedObject& owner, int slot);
    // Gives the to-many its members: of the rows the store holds for it (stored) and of those added in memory, the
    // records that belong to the owner now.
    static void settleToMany(const ManagedObject& owner, int slot, const QList<ManagedObject*>& addedInMemory,
                             const QList<ManagedObject*>& stored);
    // Nulls the to-ones that still point at records that are gone; nothing to do unless a record went since the
    // last time, or was related while gone.
    void dropReferencesToGoneRecords();
    void noteGoneRecord() { m_mayReferToGoneRecords = true; }
    static QList<ManagedObject*> sortedBySequence(const PendingRecords& records);
    quint64 generation() const { return m_generation; }
    void noteStoredChange(const EntityLayout& entity);
    void noteStoredChangeOfEveryEntity();
    // The permanent id a saved record has in place of its temporary one; any other id itself.
    ObjectID forwardedID(const ObjectID& id) const;

    StoreCoordinator& m_coordinator;
    UndoManager m_undoManager;
    SaveParticipant* m_saveParticipant = nullptr;
    std::unique_ptr<StoreConnection> m_connection;
    std::vector<std::unique_ptr<ManagedObject>> m_records;
    std::vector<QHash<qint64, ManagedObject*>> m_registered; // by entity index, then primary key
    QHash<qint64, ManagedObject*> m_temporaries;             // by temporary number
    // The primary keys saved records got, by the temporary numbers they had: sorted by temporary number.
    std::vector<std::pair<qint64, qint64>> m_savedTemporaries;
    PendingRecords m_inserted;
    PendingRecords m_updated;
    PendingRecords m_deleted;
    quint64 m_lastSequence = 0;
    quint64 m_generation = 1;
    bool m_mayReferToGoneRecords = false;
    std::vector<quint64> m_changeCounts; // by entity index
};

} // namespace store
