/*
 * Keeps the records of one context: it makes them, registers them by primary key or temporary
 * number, tracks pending changes and owns them until a reset or its own end. A lookup tries the
 * registry first and goes to the store through a connection opened on first use; rows become
 * records in loadRows(), so one key gives one record however often it is read. Relationships start
 * as bare keys and unloaded lists, and memory wins over stored rows when a to-many is settled.
 * Saving, fetching, merging, deletion and prefetching are handed to helper objects that work on
 * this context's state.
 */
#include "platform/store/ObjectContext.h"

#include "platform/foundation/Log.h"
#include "platform/store/ColumnCodec.h"
#include "platform/store/ContextFetcher.h"
#include "platform/store/ContextMerger.h"
#include "platform/store/ContextSaver.h"
#include "platform/store/DeletionPlan.h"
#include "platform/store/EntityLayout.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/RelationshipPrefetcher.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/StoreCoordinator.h"
#include "platform/store/StoreError.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace store {

namespace {

// Temporary numbers are unique in the process, so a temporary id never names a record of another context.
std::atomic<qint64> lastTemporaryNumber{0};

// Resets a statement when the reading of its rows ends, also by an exception, so that it holds no read
// transaction open.
class StatementReset
{
public:
    explicit StatementReset(PreparedStatement& statement)
        : m_statement(statement)
    {}
    ~StatementReset() { m_statement.reset(); }

    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    PreparedStatement& m_statement;
};

} // namespace

// The registries and change counts have one entry for each entity, indexed by
// EntityLayout::index(), so both must be as long as the coordinator's list of layouts.
ObjectContext::ObjectContext(StoreCoordinator& coordinator, QObject* parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_registered(coordinator.layout().entities().size())
    , m_changeCounts(coordinator.layout().entities().size(), 0)
{
    // Registering the type lets the notification travel through queued signal connections between
    // threads.
    qRegisterMetaType<store::SaveNotification>();
    // Undo is recorded only by a context made on the application object's thread; one made on
    // another thread, or without an application, starts with registration disabled.
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->thread() != QThread::currentThread())
        m_undoManager.disableUndoRegistration();
}

ObjectContext::~ObjectContext()
{
    // The registered actions capture this context and raw record pointers, so they are dropped
    // while both still exist.
    m_undoManager.removeAllActions();
}

const EntityLayout* ObjectContext::layoutOf(const QString& entityName) const
{
    return m_coordinator.layout().entity(entityName);
}

// Opens the connection on first use and gives the same one afterwards. A failed attempt leaves
// m_connection null, so the next call tries again; callers must handle a null result.
StoreConnection* ObjectContext::connection(Error* error)
{
    Q_ASSERT_X(thread() == QThread::currentThread(), "ObjectContext", "a context is used on another thread");
    if (!m_connection) {
        std::unique_ptr<SQLite::Database> database = m_coordinator.newConnection(error);
        if (!database)
            return nullptr;
        // Preparing the StoreConnection can throw too; the exception is turned into a StoreError
        // here, so callers see only the null result and the error.
        try {
            m_connection = std::make_unique<StoreConnection>(std::move(database));
        } catch (const SQLite::Exception& exception) {
            StoreError::report(
                error, StoreError::make(StoreError::CannotOpen,
                                        QStringLiteral("The store “%1” could not be opened: %2.")
                                            .arg(m_coordinator.storePath(), QString::fromUtf8(exception.what())),
                                        m_coordinator.storePath()));
            return nullptr;
        }
    }
    return m_connection.get();
}

// Records

qint64 ObjectContext::nextTemporaryNumber()
{
    // The increment is atomic, so contexts on different threads get different numbers; the first
    // one handed out is 1.
    return ++lastTemporaryNumber;
}

// Takes ownership and numbers the record. Records are appended as their sequence rises, so
// m_records is itself in sequence order, which insertedObjects() relies on. The returned pointer
// stays valid as m_records grows, because only the owning pointers move.
ManagedObject* ObjectContext::adopt(std::unique_ptr<ManagedObject> record)
{
    record->m_sequence = ++m_lastSequence;
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

ManagedObject* ObjectContext::insertObject(const QString& entityName)
{
    const EntityLayout* entity = layoutOf(entityName);
    Q_ASSERT_X(entity, "ObjectContext::insertObject", "an entity the model lacks");
    // Where assertions are compiled out, an unknown entity name ends here with null instead of a
    // crash.
    if (!entity)
        return nullptr;
    ManagedObject* record = adopt(entity->entity().makeRecord());
    const qint64 number = nextTemporaryNumber();
    record->attach(this, entity, ObjectID::temporary(entity->name(), number, m_coordinator.storeUUID()),
                   ManagedObject::State::Inserted);
    // No stored row can refer to a record that has no row yet, so its to-manys count as loaded
    // from the start and reading them needs no query.
    for (ManagedObject::ToManySlot& slot : record->m_toManys)
        slot.loaded = true;
    m_temporaries.insert(number, record);
    m_inserted.insert(record);
    noteStoredChange(*entity);
    // Undoing an insert is a deletion. The group number is kept so that changes made to the record
    // within the same open group can do without undo actions of their own.
    if (m_undoManager.isUndoRegistrationEnabled()) {
        m_undoManager.registerUndo([this, record] { deleteObject(record); });
        record->m_insertGroup = m_undoManager.openGroup();
    }
    // The hook runs last, when the record is attached, registered and pending, so a subclass can
    // set values and relationships in it as on any other record.
    record->awakeFromInsert();
    return record;
}

void ObjectContext::deleteObject(ManagedObject* record)
{
    DeletionPlan::remove(*this, record);
}

// Looks only in memory and gives the record whatever its state, so existingObject() and
// existingObjects() check isAlive() on what they get.
ManagedObject* ObjectContext::registered(const EntityLayout& entity, qint64 primaryKey) const
{
    return m_registered.at(entity.index()).value(primaryKey);
}

ManagedObject* ObjectContext::objectForKey(const EntityLayout& entity, qint64 primaryKey)
{
    // A key of 0 stands for no destination, so neither it nor a negative key costs a query.
    if (primaryKey <= 0)
        return nullptr;
    if (ManagedObject* record = registered(entity, primaryKey))
        return record;
    if (!connection(nullptr))
        return nullptr;
    try {
        const QList<ManagedObject*> rows = loadRows(entity, entity.selectByKeySql(), {primaryKey});
        return rows.isEmpty() ? nullptr : rows.first();
    } catch (const SQLite::Exception& exception) {
        // To the caller a failed read looks the same as a missing row; the damage report and the
        // log keep the difference.
        m_coordinator.damageReport().note(exception, m_coordinator.storePath());
        Log::warning(
            lcStore,
            QStringLiteral("could not load a row of %1: %2").arg(entity.name(), QString::fromUtf8(exception.what())));
        return nullptr;
    }
}

// Turns the rows of a query into records, in row order; a row that comes twice gives the same
// pointer twice. A record already registered keeps its values in memory, so unsaved changes
// survive a fetch. The connection must be open already, and SQLite exceptions pass through to the
// caller.
QList<ManagedObject*> ObjectContext::loadRows(const EntityLayout& entity, const QString& sql,
                                              const QVariantList& bindings, StoredToOneKeys* storedToOneKeys)
{
    StoreConnection::Statement& statement = m_connection->rowStatement(sql, entity);
    PreparedStatement& prepared = statement.prepared;
    StatementReset resetAtEnd(prepared);
    for (int index = 0; index < bindings.size(); ++index)
        prepared.bind(index + 1, bindings.at(index));
    // Columns are found by their role rather than by a fixed position, so the query may order them
    // freely, but it must select the primary key.
    const auto keyColumn = std::find_if(statement.columns.begin(), statement.columns.end(), [](const auto& target) {
        return target.kind == StoreConnection::ColumnTarget::Kind::PrimaryKey;
    });
    Q_ASSERT(keyColumn != statement.columns.end());
    const int keyIndex = int(keyColumn - statement.columns.begin());
    int toOneIndex = -1;
    // The caller may also ask for the key that each row stores for one to-one. It is read from the
    // row because a registered record may hold a different destination in memory.
    if (storedToOneKeys) {
        const auto toOneColumn =
            std::find_if(statement.columns.begin(), statement.columns.end(), [&](const auto& target) {
                return target.kind == StoreConnection::ColumnTarget::Kind::ToOne &&
                       target.slot == storedToOneKeys->slot;
            });
        Q_ASSERT(toOneColumn != statement.columns.end());
        toOneIndex = int(toOneColumn - statement.columns.begin());
    }
    QHash<qint64, ManagedObject*>& registry = m_registered[entity.index()];
    const QUuid& storeUUID = m_coordinator.storeUUID();
    QList<ManagedObject*> rows;
    QList<ManagedObject*> fresh;
    while (prepared.step()) {
        const qint64 primaryKey = prepared.int64At(keyIndex);
        // The lookup adds a null entry for a key not seen before, and the reference lets the new
        // record be put straight into it without a second lookup.
        ManagedObject*& known = registry[primaryKey];
        if (!known) {
            known = adopt(entity.entity().makeRecord());
            known->attach(this, &entity, ObjectID::permanent(entity.name(), primaryKey, storeUUID),
                          ManagedObject::State::Committed);
            for (int column = 0; column < int(statement.columns.size()); ++column) {
                // A to-one is kept as a fault, without loading its destination: a stored 7 becomes
                // a null pointer with key 7 and fault true. A null column leaves the slot unset.
                const StoreConnection::ColumnTarget& target = statement.columns[column];
                if (target.kind == StoreConnection::ColumnTarget::Kind::Attribute)
                    known->m_values[target.slot] = ColumnCodec::read(prepared, column, target.type);
                else if (target.kind == StoreConnection::ColumnTarget::Kind::ToOne && !prepared.isNull(column))
                    known->m_toOnes[target.slot] = {nullptr, prepared.int64At(column), true};
            }
            fresh.append(known);
        }
        rows.append(known);
        // One key is added for each row, with 0 for null, so keys and rows stay parallel and can
        // be read by the same index.
        if (storedToOneKeys)
            storedToOneKeys->keys.push_back(prepared.isNull(toOneIndex) ? 0 : prepared.int64At(toOneIndex));
    }
    // Record code runs only once the statement is done with, so it may fetch again.
    prepared.reset();
    // Only the records made by this call get the hook, not those that were registered before it.
    for (ManagedObject* record : fresh)
        record->awakeFromFetch();
    return rows;
}

// Answers a query from the registry alone, reading just the key in the first column. It gives up
// at the first unregistered key: for keys 3, 5 and 9 with 5 unknown, the result is nullopt after
// two rows. A query without rows gives an empty list, which is a full answer and not nullopt. The
// connection must be open already.
std::optional<QList<ManagedObject*>> ObjectContext::registeredRows(const EntityLayout& entity, const QString& keySql,
                                                                   const QVariantList& bindings)
{
    PreparedStatement& prepared = m_connection->statement(keySql).prepared;
    StatementReset resetAtEnd(prepared);
    for (int index = 0; index < bindings.size(); ++index)
        prepared.bind(index + 1, bindings.at(index));
    const QHash<qint64, ManagedObject*>& registry = m_registered[entity.index()];
    QList<ManagedObject*> rows;
    while (prepared.step()) {
        ManagedObject* known = registry.value(prepared.int64At(0));
        if (!known)
            return std::nullopt;
        rows.append(known);
    }
    return rows;
}

// The slot is marked loaded before the query, because loadRows() runs awakeFromFetch(), and a hook
// that reads the same to-many must not start the load again. Members added in memory are set aside
// first and merged with the stored ones at the end.
void ObjectContext::loadToMany(const ManagedObject& owner, int slot)
{
    const EntityLayout::ToMany& toMany = owner.m_layout->toManys().at(slot);
    const QList<ManagedObject*> addedInMemory = markToManyLoaded(owner, slot);
    QList<ManagedObject*> stored;
    // An owner with a temporary id has no row, so no stored member can point to it and the query
    // is left out.
    if (!owner.objectID().isTemporary() && connection(nullptr)) {
        try {
            stored = loadRows(*toMany.destination, toMany.membersSql, {owner.objectID().primaryKey()});
        } catch (const SQLite::Exception& exception) {
            m_coordinator.damageReport().note(exception, m_coordinator.storePath());
            Log::warning(lcStore, QStringLiteral("could not load %1 of %2: %3")
                                      .arg(toMany.relationship->name, owner.m_layout->name(),
                                           QString::fromUtf8(exception.what())));
        }
    }
    settleToMany(owner, slot, addedInMemory, stored);
}

QList<ManagedObject*> ObjectContext::markToManyLoaded(const ManagedObject& owner, int slot)
{
    ManagedObject::ToManySlot& toManySlot = owner.m_toManys[slot];
    toManySlot.loaded = true;
    // Returns a copy, so the additions made in memory survive when settleToMany() replaces the
    // list.
    return toManySlot.members;
}

// Merges stored members with those added in memory. Each must be alive and still point to the
// owner, since a stored row may be outdated by a change in memory. With 4, 6 and 9 stored, 6 moved
// to another owner, and 12 and 4 added in memory, the members become 4, 9 and 12.
void ObjectContext::settleToMany(const ManagedObject& owner, int slot, const QList<ManagedObject*>& addedInMemory,
                                 const QList<ManagedObject*>& stored)
{
    const EntityLayout::ToMany& toMany = owner.m_layout->toManys().at(slot);
    const auto belongs = [&](const ManagedObject* member) {
        return member->isAlive() && member->toOnePointsTo(toMany.inverseToOne, &owner);
    };
    QList<ManagedObject*> members;
    for (ManagedObject* member : stored) {
        if (belongs(member))
            members.append(member);
    }
    if (!addedInMemory.isEmpty()) {
        const QSet<ManagedObject*> seen(members.cbegin(), members.cend());
        for (ManagedObject* member : addedInMemory) {
            if (!seen.contains(member) && belongs(member))
                members.append(member);
        }
    }
    owner.m_toManys[slot].members = members;
}

void ObjectContext::dropReferencesToGoneRecords()
{
    // The flag spares a pass over every record when there is nothing to drop.
    if (!m_mayReferToGoneRecords)
        return;
    m_mayReferToGoneRecords = false;
    const auto drop = [this](ManagedObject* record) {
        for (ManagedObject::ToOneSlot& slot : record->m_toOnes) {
            // A fault holds only a key and no pointer, so it cannot refer to a gone record
            // directly. Emptying a slot changes what the record holds, hence the noted change.
            if (!slot.fault && slot.object && slot.object->m_state == ManagedObject::State::Gone) {
                slot = {};
                noteStoredChange(*record->m_layout);
            }
        }
    };
    for (const QHash<qint64, ManagedObject*>& registry : m_registered) {
        for (ManagedObject* record : registry)
            drop(record);
    }
    // Inserted records have no primary key and so are not in the registries; they need a pass of
    // their own.
    for (ManagedObject* record : std::as_const(m_inserted))
        drop(record);
}

// Changes

quint64 ObjectContext::changeCount(const QString& entityName) const
{
    // The count only rises, so a caller can compare it with one it remembered. An entity the model
    // lacks gives 0.
    const EntityLayout* entity = layoutOf(entityName);
    return entity ? m_changeCounts.at(entity->index()) : 0;
}

void ObjectContext::noteStoredChange(const EntityLayout& entity)
{
    ++m_changeCounts[entity.index()];
}

void ObjectContext::noteStoredChangeOfEveryEntity()
{
    // Used where changes are not followed entity by entity: on rollback, reset and merge.
    for (quint64& count : m_changeCounts)
        ++count;
}

bool ObjectContext::hasChanges() const
{
    // Being in m_updated is not enough to count as a change; isUpdated() decides, here and in
    // updatedObjects(). Pending inserts and deletions count without a further test.
    return !m_inserted.isEmpty() || !m_deleted.isEmpty() ||
           std::any_of(m_updated.cbegin(), m_updated.cend(),
                       [](const ManagedObject* record) { return record->isUpdated(); });
}

QList<ManagedObject*> ObjectContext::sortedBySequence(const PendingRecords& records)
{
    // Sorting by sequence gives the order in which the context made or loaded the records,
    // independent of the order of the set.
    QList<ManagedObject*> sorted(records.cbegin(), records.cend());
    std::sort(sorted.begin(), sorted.end(), [](const ManagedObject* left, const ManagedObject* right) {
        return left->m_sequence < right->m_sequence;
    });
    return sorted;
}

QList<ManagedObject*> ObjectContext::insertedObjects() const
{
    // The records are kept in the order they were made: when most of them are inserted ones (an import), a pass
    // over them costs less than a sort of the set.
    if (m_inserted.size() * 4 < qsizetype(m_records.size()))
        return sortedBySequence(m_inserted);
    // With 1000 records, up to 249 inserted ones are sorted and from 250 on the pass is taken.
    // Both ways give the same order, because m_records rises by sequence.
    QList<ManagedObject*> inserted;
    inserted.reserve(m_inserted.size());
    for (const std::unique_ptr<ManagedObject>& record : m_records) {
        if (record->m_state == ManagedObject::State::Inserted)
            inserted.append(record.get());
    }
    // The state says the same as the set; should they ever disagree, the set holds.
    return inserted.size() == m_inserted.size() ? inserted : sortedBySequence(m_inserted);
}

QList<ManagedObject*> ObjectContext::updatedObjects() const
{
    QList<ManagedObject*> updated = sortedBySequence(m_updated);
    updated.removeIf([](const ManagedObject* record) { return !record->isUpdated(); });
    return updated;
}

QList<ManagedObject*> ObjectContext::deletedObjects() const
{
    return sortedBySequence(m_deleted);
}

bool ObjectContext::save(Error* error)
{
    return ContextSaver(*this).save(error);
}

// Returns the context to the saved values without reading the store. The states are changed while
// the pending sets still list the records, and only then are the sets cleared. Inserted records
// stay allocated but are gone, so pointers to them remain valid to ask.
void ObjectContext::rollback()
{
    noteStoredChangeOfEveryEntity();
    // The undo actions describe changes that are about to be taken back, so none of them may run
    // afterwards.
    m_undoManager.removeAllActions();
    for (ManagedObject* record : std::as_const(m_inserted)) {
        record->m_state = ManagedObject::State::Gone;
        m_temporaries.remove(record->objectID().temporaryNumber());
        noteGoneRecord();
    }
    // A pending deletion has not been written, so the record becomes an ordinary saved one again.
    for (ManagedObject* record : std::as_const(m_deleted))
        record->m_state = ManagedObject::State::Committed;
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    for (const QHash<qint64, ManagedObject*>& registry : m_registered) {
        for (ManagedObject* record : registry) {
            // Saved values are kept only for a record changed since its load or save; the others
            // have nothing to restore. Only stored attributes are put back, so transient ones keep
            // their present values.
            if (record->m_committed) {
                for (int slot : record->m_layout->storedAttributes())
                    record->m_values[slot] = record->m_committed->attributes.at(slot);
                for (int slot = 0; slot < int(record->m_toOnes.size()); ++slot) {
                    // Destinations come back as keys, to be looked up when next read: a saved key
                    // of 7 becomes a fault for 7, while 0 becomes an unset slot without a fault.
                    const qint64 key = record->m_committed->toOneKeys.at(slot);
                    record->m_toOnes[slot] = {nullptr, key, key != 0};
                }
                record->m_committed.reset();
            }
            record->m_dirty = false;
            // With no change left in memory, a to-many is what the store holds.
            for (ManagedObject::ToManySlot& slot : record->m_toManys)
                slot = {};
        }
    }
}

// Frees every record, so each raw pointer taken from this context before becomes invalid. The undo
// actions, pending sets and registries hold such pointers and are emptied before m_records. The
// connection and m_savedTemporaries stay, so forwardedID() still works for records saved earlier.
void ObjectContext::reset()
{
    noteStoredChangeOfEveryEntity();
    m_undoManager.removeAllActions();
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    m_temporaries.clear();
    for (QHash<qint64, ManagedObject*>& registry : m_registered)
        registry.clear();
    m_records.clear();
    m_mayReferToGoneRecords = false;
    // A new generation number marks that the records of the previous one no longer exist.
    ++m_generation;
}

// Ids

ManagedObject* ObjectContext::existingObject(const ObjectID& id)
{
    // A primary key means something only within its own store, so an id from another store is
    // refused before any lookup.
    if (id.isNull() || id.storeUUID() != m_coordinator.storeUUID())
        return nullptr;
    const EntityLayout* entity = layoutOf(id.entityName());
    if (!entity)
        return nullptr;
    // A temporary id is sought only in memory, while a permanent one may load its row. Records
    // pending deletion or gone give null.
    ManagedObject* record =
        id.isTemporary() ? m_temporaries.value(id.temporaryNumber()) : objectForKey(*entity, id.primaryKey());
    return record && record->isAlive() ? record : nullptr;
}

// The result has one entry for each given key, in the same order, with null where no live record
// exists. For keys 5, 0 and 8, with 8 loaded and no row for 5, only 5 is queried and the result is
// null, null and the record of 8.
QList<ManagedObject*> ObjectContext::existingObjects(const QString& entityName, const QList<qint64>& primaryKeys)
{
    const EntityLayout* entity = layoutOf(entityName);
    if (!entity)
        return QList<ManagedObject*>(primaryKeys.size(), nullptr);
    QList<qint64> unloaded;
    for (const qint64 primaryKey : primaryKeys) {
        if (primaryKey > 0 && !registered(*entity, primaryKey))
            unloaded.append(primaryKey);
    }
    if (!unloaded.isEmpty() && connection(nullptr)) {
        try {
            // The missing keys are bound as one JSON value, so a single statement serves a list of
            // any length.
            loadRows(*entity, entity->selectByKeysSql(), {RelationshipPrefetcher::keysAsJson(unloaded)});
        } catch (const SQLite::Exception& exception) {
            m_coordinator.damageReport().note(exception, m_coordinator.storePath());
            Log::warning(lcStore, QStringLiteral("could not load rows of %1: %2")
                                      .arg(entity->name(), QString::fromUtf8(exception.what())));
        }
    }
    QList<ManagedObject*> records;
    records.reserve(primaryKeys.size());
    // The records are taken from the registry rather than from the query's result, which keeps the
    // caller's order and its repeated keys, and includes those loaded before.
    for (const qint64 primaryKey : primaryKeys) {
        ManagedObject* record = primaryKey > 0 ? registered(*entity, primaryKey) : nullptr;
        records.append(record && record->isAlive() ? record : nullptr);
    }
    return records;
}

std::optional<ObjectID> ObjectContext::objectIDForURI(const QUrl& uri) const
{
    // Checks that the URI names this store and a known entity, not that the record exists;
    // existingObject() tells that.
    const std::optional<ObjectID> id = ObjectID::fromURI(uri);
    if (!id || id->storeUUID() != m_coordinator.storeUUID() || !layoutOf(id->entityName()))
        return std::nullopt;
    return id;
}

// Gives the permanent id of a record that was saved after its temporary id was handed out; an id
// that is permanent or has no entry comes back unchanged.
ObjectID ObjectContext::forwardedID(const ObjectID& id) const
{
    if (!id.isTemporary())
        return id;
    // The binary search needs m_savedTemporaries sorted by temporary number. With the pairs (3,
    // 41) and (5, 42), number 5 gives key 42, while 4 lands on the pair of 5 and fails the
    // comparison that follows.
    const std::pair<qint64, qint64> wanted(id.temporaryNumber(), 0);
    const auto found = std::lower_bound(m_savedTemporaries.cbegin(), m_savedTemporaries.cend(), wanted,
                                        [](const auto& left, const auto& right) { return left.first < right.first; });
    if (found == m_savedTemporaries.cend() || found->first != id.temporaryNumber())
        return id;
    return ObjectID::permanent(id.entityName(), found->second, id.storeUUID());
}

// Fetching and merging

std::optional<QList<ManagedObject*>> ObjectContext::execute(const FetchRequest& request, Error* error)
{
    return ContextFetcher(*this, request).fetch(error);
}

std::optional<int> ObjectContext::count(const FetchRequest& request, Error* error)
{
    return ContextFetcher(*this, request).count(error);
}

bool ObjectContext::prefetchRelationship(const QList<ManagedObject*>& records, const QString& relationshipName,
                                         Error* error)
{
    return RelationshipPrefetcher(*this, records, relationshipName).prefetch(error);
}

void ObjectContext::mergeChangesFromContextDidSave(const SaveNotification& notification)
{
    // The counts are raised after the merge and before the signal, so a listener that compares
    // change counts already sees the merged state.
    ContextMerger(*this).merge(notification);
    noteStoredChangeOfEveryEntity();
    emit didMergeChanges(notification);
}

} // namespace store
