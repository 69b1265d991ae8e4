/*
 * Brings a context up to date with a save announced by a notification. Deleted records are
 * forgotten, updated ones are read again from the store, and to-many relationships that could hold
 * a touched entity are marked unloaded. Changes made in this context but not yet saved survive: a
 * refresh replaces only what the context left alone. References to gone records are dropped last,
 * once the passes before have found them all.
 */
#include "platform/store/ContextMerger.h"

#include "platform/foundation/Log.h"
#include "platform/store/ColumnCodec.h"
#include "platform/store/EntityLayout.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/SaveNotification.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/StoreCoordinator.h"

#include <SQLiteCpp/Exception.h>

namespace store {

ContextMerger::ContextMerger(ObjectContext& context)
    : m_context(context)
{}

void ContextMerger::merge(const SaveNotification& notification)
{
    QSet<const EntityLayout*> changedEntities;
    const auto registeredRecord = [&](const ObjectID& id) -> ManagedObject* {
        // Ids of another store or not yet saved there cannot name a row that this context has
        // registered.
        if (id.storeUUID() != m_context.m_coordinator.storeUUID() || id.isTemporary())
            return nullptr;
        const EntityLayout* entity = m_context.layoutOf(id.entityName());
        if (!entity)
            return nullptr;
        // Noted before the lookup, because a record unknown to this context can still have joined
        // or left a to-many relationship that is loaded here.
        changedEntities.insert(entity);
        return m_context.registered(*entity, id.primaryKey());
    };
    for (const ObjectID& id : notification.deletedObjects) {
        if (ManagedObject* record = registeredRecord(id))
            forget(record);
    }
    for (const ObjectID& id : notification.updatedObjects) {
        ManagedObject* record = registeredRecord(id);
        // Records in another state are not read again.
        if (record && record->m_state == ManagedObject::State::Committed)
            refresh(record);
    }
    // Called only for its side effect of noting the entity.
    for (const ObjectID& id : notification.insertedObjects)
        registeredRecord(id);
    invalidateToManys(changedEntities);
    m_context.dropReferencesToGoneRecords();
}

void ContextMerger::forget(ManagedObject* record)
{
    // Taken out of the pending sets, the record is no longer listed as a change to a row that is
    // gone.
    m_context.m_updated.remove(record);
    m_context.m_deleted.remove(record);
    m_context.m_registered[record->m_layout->index()].remove(record->objectID().primaryKey());
    record->m_state = ManagedObject::State::Gone;
    m_context.noteGoneRecord();
}

void ContextMerger::refresh(ManagedObject* record)
{
    const EntityLayout& entity = *record->m_layout;
    if (!m_context.connection(nullptr))
        return;
    StoreConnection::Statement& statement = m_context.m_connection->rowStatement(entity.selectByKeySql(), entity);
    PreparedStatement& prepared = statement.prepared;
    try {
        prepared.bindInt64(1, record->objectID().primaryKey());
        // No row means that the record has been deleted from the store since, so it is treated
        // like a deletion in the notification.
        if (!prepared.step()) {
            prepared.reset();
            forget(record);
            return;
        }
        ManagedObject::Committed* committed = record->m_committed.get();
        for (int column = 0; column < int(statement.columns.size()); ++column) {
            const StoreConnection::ColumnTarget& target = statement.columns[column];
            if (target.kind == StoreConnection::ColumnTarget::Kind::Attribute) {
                QVariant stored = ColumnCodec::read(prepared, column, target.type);
                // A value this context changed itself stays; what it compares with at the next save is updated.
                const bool changedHere =
                    committed && record->m_values.at(target.slot) != committed->attributes.at(target.slot);
                // With 3 committed, 5 in memory and 4 now stored, memory keeps 5 and the committed
                // value becomes 4. Had memory held 3 too, both would become 4. The comparison has
                // to come before the committed value is overwritten. A record without committed
                // values takes each stored value.
                if (!changedHere)
                    record->m_values[target.slot] = stored;
                if (committed)
                    committed->attributes[target.slot] = stored;
            } else if (target.kind == StoreConnection::ColumnTarget::Kind::ToOne) {
                // Key 0 stands for no target, so NULL and 0 read alike.
                const qint64 key = prepared.isNull(column) ? 0 : prepared.int64At(column);
                const bool changedHere = committed && record->toOneChanged(target.slot);
                // The object pointer is cleared and only the key kept, as the old pointer may lead
                // to the former target.
                if (!changedHere)
                    record->m_toOnes[target.slot] = {nullptr, key, key != 0};
                if (committed)
                    committed->toOneKeys[target.slot] = key;
            }
        }
        prepared.reset();
    } catch (const SQLite::Exception& exception) {
        // The statement belongs to the connection and is used again, so it is reset on the failing
        // path too.
        prepared.reset();
        Log::warning(lcStore, QStringLiteral("could not refresh a record of %1: %2")
                                  .arg(entity.name(), QString::fromUtf8(exception.what())));
    }
}

void ContextMerger::invalidateToManys(const QSet<const EntityLayout*>& changedEntities)
{
    for (const EntityLayout* entity : changedEntities) {
        for (const EntityLayout::Referrer& holder : entity->toManysHoldingThis()) {
            // The notification names records, not the relationships they moved between, so each
            // registered owner has its slot marked.
            for (ManagedObject* owner : m_context.m_registered[holder.source->index()]) {
                ManagedObject::ToManySlot& slot = owner->m_toManys[holder.slot];
                // Unloaded, the slot keeps the members as records added in memory; loading sorts out the rest.
                slot.loaded = false;
            }
        }
    }
}

} // namespace store
