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

#include <vector>

namespace store {

namespace {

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
    // Validation may change records (it coerces), so the sets are read only after it.
    for (ManagedObject* record : m_context.insertedObjects()) {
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
    m_inserted = m_context.insertedObjects();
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
    QHash<const EntityLayout*, qint64> nextKeys;
    for (const ManagedObject* record : m_inserted) {
        const EntityLayout* entity = record->m_layout;
        auto next = nextKeys.find(entity);
        if (next == nextKeys.end()) {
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
            next = nextKeys.insert(entity, std::max(highestHandedOut, highestStored) + 1);
        }
        m_assignedKeys.insert(record, next.value()++);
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
    if (!slot.object || !slot.object->isAlive())
        return 0;
    if (slot.object->objectID().isTemporary())
        return m_assignedKeys.value(slot.object);
    return slot.object->objectID().primaryKey();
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
    for (const ManagedObject* record : m_inserted) {
        PreparedStatement*& insert = inserts[size_t(record->m_layout->index())];
        if (!insert)
            insert = &connection.statement(record->m_layout->insertSql()).prepared;
        insert->reset();
        insert->bindInt64(1, m_assignedKeys.value(record));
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
    for (ManagedObject* record : m_inserted) {
        const qint64 key = m_assignedKeys.value(record);
        const ObjectID permanent = ObjectID::permanent(record->m_layout->name(), key, storeUUID);
        m_context.m_savedTemporaries.insert(record->objectID(), permanent);
        m_context.m_temporaries.remove(record->objectID().temporaryNumber());
        record->m_objectID = permanent;
        record->m_state = ManagedObject::State::Committed;
        m_context.m_registered[record->m_layout->index()].insert(key, record);
        notification.insertedObjects.append(permanent);
    }
    for (ManagedObject* record : m_updated)
        notification.updatedObjects.append(record->objectID());
    for (ManagedObject* record : m_deleted) {
        record->m_state = ManagedObject::State::Gone;
        m_context.m_registered[record->m_layout->index()].remove(record->objectID().primaryKey());
        notification.deletedObjects.append(record->objectID());
    }
    // Every record marked as changed is as saved now, also those whose changes had come back to the saved values.
    for (ManagedObject* record :
         m_inserted + QList<ManagedObject*>(m_context.m_updated.cbegin(), m_context.m_updated.cend())) {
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
