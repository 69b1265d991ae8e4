#include "platform/store/ContextSaver.h"

#include "platform/store/ColumnCodec.h"
#include "platform/store/EntityLayout.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/SaveParticipant.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/StoreCoordinator.h"
#include "platform/store/StoreError.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace store {

namespace {

// Asks for the memory at the address to be brought into the cache, without waiting for it.
inline void prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

Error validationError(const Error& given, const ManagedObject& record, const char* what)
{
    if (!given.isNull())
        return given;
    return StoreError::make(StoreError::ValidationFailed,
                            QStringLiteral("A record of %1 could not be %2.").arg(record.entity().name(), what));
}

} // namespace

ContextSaver::ContextSaver(ObjectContext& context)
    : m_context(context)
{}

bool ContextSaver::save(Error* error)
{
    StoreCoordinator& coordinator = m_context.m_coordinator;
    if (!coordinator.hasStore()) {
        StoreError::report(error,
                           StoreError::make(StoreError::NoStore, QStringLiteral("No store is open to save into.")));
        return false;
    }
    if (!m_context.hasChanges())
        return true;
    if (coordinator.isReadOnly()) {
        StoreError::report(error,
                           StoreError::make(StoreError::ReadOnly,
                                            QStringLiteral("The store “%1” is read-only.").arg(coordinator.storePath()),
                                            coordinator.storePath()));
        return false;
    }
    if (!validate(error) || !checkDenyRules(error))
        return false;
    StoreConnection* connection = m_context.connection(error);
    if (!connection)
        return false;
    SQLite::Database& database = connection->database();
    try {
        database.exec("BEGIN IMMEDIATE");
        write(*connection);
        if (m_context.m_saveParticipant)
            m_context.m_saveParticipant->writeInSaveTransaction(database);
        database.exec("COMMIT");
    } catch (const SQLite::Exception& exception) {
        if (!sqlite3_get_autocommit(database.getHandle()))
            database.tryExec("ROLLBACK");
        coordinator.damageReport().note(exception, coordinator.storePath());
        const QString reason = QString::fromUtf8(exception.what());
        StoreError::report(error, StoreError::make(StoreError::SaveFailed,
                                                   QStringLiteral("The changes could not be saved in the store "
                                                                  "“%1”: %2.")
                                                       .arg(coordinator.storePath(), reason),
                                                   coordinator.storePath(), reason));
        return false;
    }
    finish();
    return true;
}

bool ContextSaver::validate(Error* error)
{
    // Validation may change records (it coerces) and even insert some, so the sets are read again after it. The
    // inserted ones, often most records of the context, only when it inserted or deleted records: a set that kept
    // its size without a record made since holds the same records.
    const QList<ManagedObject*> inserted = m_context.insertedObjects();
    const quint64 lastSequence = m_context.m_lastSequence;
    for (qsizetype index = 0; index < inserted.size(); ++index) {
        if (index + 2 < inserted.size())
            prefetch(inserted.at(index + 2)); // see write()
        ManagedObject* record = inserted.at(index);
        Error problem;
        if (!record->validateForInsert(&problem)) {
            StoreError::report(error, validationError(problem, *record, "inserted"));
            return false;
        }
    }
    for (ManagedObject* record : m_context.updatedObjects()) {
        Error problem;
        if (!record->validateForUpdate(&problem)) {
            StoreError::report(error, validationError(problem, *record, "changed"));
            return false;
        }
    }
    for (ManagedObject* record : m_context.deletedObjects()) {
        Error problem;
        if (!record->validateForDelete(&problem)) {
            StoreError::report(error, validationError(problem, *record, "deleted"));
            return false;
        }
    }
    const bool insertedChanged =
        m_context.m_lastSequence != lastSequence || m_context.m_inserted.size() != inserted.size();
    m_inserted = insertedChanged ? m_context.insertedObjects() : inserted;
    m_updated = m_context.updatedObjects();
    m_deleted = m_context.deletedObjects();
    return true;
}

bool ContextSaver::checkDenyRules(Error* error) const
{
    for (const ManagedObject* record : m_deleted) {
        const EntityLayout& layout = *record->m_layout;
        QString deniedBy;
        for (int slot = 0; slot < int(layout.toOnes().size()) && deniedBy.isEmpty(); ++slot) {
            const ManagedObject* destination = record->toOne(slot);
            if (layout.toOnes().at(slot).relationship->deleteRule == DeleteRule::Deny && destination &&
                destination->isAlive())
                deniedBy = layout.toOnes().at(slot).relationship->name;
        }
        for (int slot = 0; slot < int(layout.toManys().size()) && deniedBy.isEmpty(); ++slot) {
            if (layout.toManys().at(slot).relationship->deleteRule == DeleteRule::Deny &&
                !record->toManyMembers(slot).isEmpty())
                deniedBy = layout.toManys().at(slot).relationship->name;
        }
        if (!deniedBy.isEmpty()) {
            StoreError::report(error, StoreError::make(StoreError::DeleteDenied,
                                                       QStringLiteral("A record of %1 cannot be deleted while its "
                                                                      "%2 still holds records.")
                                                           .arg(layout.name(), deniedBy)));
            return false;
        }
    }
    return true;
}

void ContextSaver::assignKeys(StoreConnection& connection)
{
    std::vector<qint64> nextKeys(m_context.m_registered.size(), 0); // by entity index; 0 until looked up
    m_insertedByEntity.assign(m_context.m_registered.size(), 0);
    for (ManagedObject* record : std::as_const(m_inserted)) {
        const EntityLayout* entity = record->m_layout;
        ++m_insertedByEntity[size_t(entity->index())];
        qint64& next = nextKeys[size_t(entity->index())];
        if (next == 0) {
            // Keys continue after the highest ever handed out, so a deleted row's key never comes back.
            PreparedStatement& sequence =
                connection.statement(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?")).prepared;
            sequence.bind(1, entity->entity().tableName());
            const qint64 highestHandedOut = sequence.step() ? sequence.int64At(0) : 0;
            sequence.reset();
            PreparedStatement& highest =
                connection
                    .statement(QStringLiteral("SELECT MAX(%1) FROM %2")
                                   .arg(EntityLayout::quoted(EntityDescription::primaryKeyColumn),
                                        EntityLayout::quoted(entity->entity().tableName())))
                    .prepared;
            const qint64 highestStored = highest.step() ? highest.int64At(0) : 0;
            highest.reset();
            next = std::max(highestHandedOut, highestStored) + 1;
        }
        record->m_savingKey = next++;
    }
}

qint64 ContextSaver::columnOf(const ManagedObject& record, int toOneSlot) const
{
    const ManagedObject::ToOneSlot& slot = record.m_toOnes.at(toOneSlot);
    if (slot.fault) {
        const ManagedObject* destination =
            m_context.registered(*record.m_layout->toOnes().at(toOneSlot).destination, slot.key);
        return destination && !destination->isAlive() ? 0 : slot.key;
    }
    if (!slot.object)
        return 0;
    // An inserted record has a temporary id and gets its key in this save; a committed one has its key.
    switch (slot.object->m_state) {
    case ManagedObject::State::Inserted:
        return slot.object->m_savingKey;
    case ManagedObject::State::Committed:
        return slot.object->m_objectID.primaryKey();
    default:
        return 0;
    }
}

void ContextSaver::bindColumns(PreparedStatement& statement, const ManagedObject& record, int firstIndex) const
{
    const EntityLayout& layout = *record.m_layout;
    int index = firstIndex;
    for (int slot : layout.storedAttributes())
        ColumnCodec::bind(statement, index++, record.m_values.at(slot), layout.attribute(slot).type);
    for (int slot = 0; slot < int(layout.toOnes().size()); ++slot) {
        const qint64 key = columnOf(record, slot);
        if (key == 0)
            statement.bindNull(index++);
        else
            statement.bindInt64(index++, key);
    }
}

bool ContextSaver::columnsChanged(const ManagedObject& record) const
{
    if (!record.m_committed)
        return false;
    for (int slot : record.m_layout->storedAttributes()) {
        if (record.m_values.at(slot) != record.m_committed->attributes.at(slot))
            return true;
    }
    for (int slot = 0; slot < int(record.m_toOnes.size()); ++slot) {
        if (columnOf(record, slot) != record.m_committed->toOneKeys.at(slot))
            return true;
    }
    return false;
}

void ContextSaver::write(StoreConnection& connection)
{
    for (const ManagedObject* record : m_deleted) {
        const EntityLayout& layout = *record->m_layout;
        const qint64 key = record->objectID().primaryKey();
        PreparedStatement& remove = connection.statement(layout.deleteSql()).prepared;
        remove.bindInt64(1, key);
        remove.execute();
        for (const EntityLayout::Referrer& referrer : layout.referrersWithoutInverse()) {
            const QString column = EntityLayout::quoted(referrer.source->toOnes().at(referrer.slot).relationship->name);
            PreparedStatement& clear =
                connection
                    .statement(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 = ?")
                                   .arg(EntityLayout::quoted(referrer.source->entity().tableName()), column))
                    .prepared;
            clear.bindInt64(1, key);
            clear.execute();
        }
    }
    assignKeys(connection);
    // Looking a statement up by its text hashes the text: each entity's is looked up once per save.
    std::vector<PreparedStatement*> inserts(m_context.m_registered.size(), nullptr);
    // The new records and the records they point at lie all over the heap, and a large save (an import) finds
    // them out of the cache: each record is asked for a few turns ahead, its values and to-ones two turns ahead,
    // the records they point at one turn ahead (the write took a tenth less time on the US databank so).
    const qsizetype insertCount = m_inserted.size();
    for (qsizetype index = 0; index < insertCount; ++index) {
        if (index + 4 < insertCount)
            prefetch(m_inserted.at(index + 4));
        if (index + 2 < insertCount) {
            const ManagedObject* ahead = m_inserted.at(index + 2);
            prefetch(ahead->m_values.constData());
            prefetch(ahead->m_toOnes.data());
        }
        if (index + 1 < insertCount) {
            for (const ManagedObject::ToOneSlot& slot : m_inserted.at(index + 1)->m_toOnes) {
                if (slot.object)
                    prefetch(&slot.object->m_state);
            }
        }
        const ManagedObject* record = m_inserted.at(index);
        PreparedStatement*& insert = inserts[size_t(record->m_layout->index())];
        if (!insert)
            insert = &connection.statement(record->m_layout->insertSql()).prepared;
        // Every parameter is bound below: the old bindings need no clearing.
        insert->rewind();
        insert->bindInt64(1, record->m_savingKey);
        bindColumns(*insert, *record, 2);
        insert->execute();
    }
    for (const ManagedObject* record : m_updated) {
        if (!columnsChanged(*record))
            continue;
        const EntityLayout& layout = *record->m_layout;
        PreparedStatement& update = connection.statement(layout.updateSql()).prepared;
        bindColumns(update, *record, 1);
        update.bindInt64(int(layout.columns().size()) + 1, record->objectID().primaryKey());
        update.execute();
    }
}

void ContextSaver::finish()
{
    SaveNotification notification;
    const QUuid& storeUUID = m_context.m_coordinator.storeUUID();
    // Sized once: a build saves tens of thousands of new records at a time.
    notification.insertedObjects.reserve(m_inserted.size());
    for (size_t index = 0; index < m_insertedByEntity.size(); ++index) {
        if (m_insertedByEntity[index] > 0)
            m_context.m_registered[index].reserve(m_context.m_registered[index].size() + m_insertedByEntity[index]);
    }
    // Every temporary record is an inserted one: when all of them were saved, the map of them empties at once.
    const bool everyTemporarySaved = m_context.m_temporaries.size() == m_inserted.size();
    std::vector<std::pair<qint64, qint64>>& forwarded = m_context.m_savedTemporaries;
    const size_t firstForwarded = forwarded.size();
    for (ManagedObject* record : std::as_const(m_inserted)) {
        const qint64 key = record->m_savingKey;
        record->m_savingKey = 0;
        const qint64 temporaryNumber = record->objectID().temporaryNumber();
        forwarded.emplace_back(temporaryNumber, key);
        if (!everyTemporarySaved)
            m_context.m_temporaries.remove(temporaryNumber);
        record->m_objectID = ObjectID::permanent(record->m_layout->name(), key, storeUUID);
        record->m_state = ManagedObject::State::Committed;
        record->m_committed.reset();
        record->m_dirty = false;
        m_context.m_registered[record->m_layout->index()].insert(key, record);
        notification.insertedObjects.append(record->m_objectID);
    }
    if (everyTemporarySaved)
        m_context.m_temporaries.clear();
    // Temporary numbers mostly rise in the order of insertion; a record brought back by undo has a later one.
    if (!std::is_sorted(forwarded.begin() + std::ptrdiff_t(firstForwarded ? firstForwarded - 1 : 0), forwarded.end()))
        std::sort(forwarded.begin(), forwarded.end());
    for (ManagedObject* record : std::as_const(m_updated))
        notification.updatedObjects.append(record->objectID());
    for (ManagedObject* record : std::as_const(m_deleted)) {
        record->m_state = ManagedObject::State::Gone;
        m_context.noteGoneRecord();
        m_context.m_registered[record->m_layout->index()].remove(record->objectID().primaryKey());
        notification.deletedObjects.append(record->objectID());
    }
    // Every record marked as changed is as saved now, also those whose changes had come back to the saved values.
    for (ManagedObject* record : std::as_const(m_context.m_updated)) {
        record->m_committed.reset();
        record->m_dirty = false;
    }
    m_context.m_inserted.clear();
    m_context.m_updated.clear();
    m_context.m_deleted.clear();
    m_context.dropReferencesToGoneRecords();
    emit m_context.didSave(notification);
}

} // namespace store
