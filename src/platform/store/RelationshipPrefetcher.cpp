/*
 * Resolves one relationship for a batch of records with at most one read. The constructor keeps
 * the records that share a context and an entity, and prefetch() checks the relationship name and
 * the connection before it branches by kind. Both branches gather primary keys, hand them to
 * ObjectContext::loadRows() as one JSON array and then fill the relationship's slot in each
 * record. When SQLite throws during the read, the slots are left unresolved and
 * reportReadFailure() turns the exception into an Error.
 */
#include "platform/store/RelationshipPrefetcher.h"

#include "platform/store/EntityLayout.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreCoordinator.h"
#include "platform/store/StoreDamageReport.h"
#include "platform/store/StoreError.h"

#include <SQLiteCpp/Exception.h>

#include <QHash>
#include <QSet>

#include <vector>

namespace store {

// The relationship name is held by reference, so the caller's string must live until prefetch()
// has returned.
RelationshipPrefetcher::RelationshipPrefetcher(ObjectContext& context, const QList<ManagedObject*>& records,
                                               const QString& relationshipName)
    : m_context(context)
    , m_relationshipName(relationshipName)
{
    m_records.reserve(records.size());
    for (ManagedObject* record : records) {
        // A null record, one of another context or one without a layout fails this test. The first
        // record that passes fixes the entity for the rest. A debug build stops at the assertion
        // below, while a release build leaves the unfit record out.
        const bool ours = record && record->m_context == &context && record->m_layout;
        if (ours && !m_entity)
            m_entity = record->m_layout;
        Q_ASSERT_X(ours && record->m_layout == m_entity, "ObjectContext::prefetchRelationship",
                   "records of one entity of this context");
        if (ours && record->m_layout == m_entity)
            m_records.append(record);
    }
}

bool RelationshipPrefetcher::prefetch(Error* error)
{
    // Without records m_entity is still null, so this return has to come before the property
    // lookup.
    if (m_records.isEmpty())
        return true;
    const EntityLayout::Property* property = m_entity->property(m_relationshipName);
    if (!property || property->kind == EntityLayout::Kind::Attribute) {
        StoreError::report(
            error,
            StoreError::make(StoreError::FetchFailed,
                             QStringLiteral("%1 has no relationship “%2”.").arg(m_entity->name(), m_relationshipName)));
        return false;
    }
    if (!m_context.connection(error))
        return false;
    return property->kind == EntityLayout::Kind::ToOne ? prefetchToOne(property->slot, error)
                                                       : prefetchToMany(property->slot, error);
}

bool RelationshipPrefetcher::prefetchToOne(int slot, Error* error)
{
    const EntityLayout& destination = *m_entity->toOnes().at(slot).destination;
    QList<qint64> keys;
    QSet<qint64> seen;
    for (const ManagedObject* record : std::as_const(m_records)) {
        const ManagedObject::ToOneSlot& toOne = record->m_toOnes.at(slot);
        // A key is read only if it is unresolved, positive, not yet registered and not already
        // collected. Unresolved keys 7, 7, 0 and 9, with 9 registered, leave just 7 to read.
        if (toOne.fault && toOne.key > 0 && !m_context.registered(destination, toOne.key) &&
            !seen.contains(toOne.key)) {
            seen.insert(toOne.key);
            keys.append(toOne.key);
        }
    }
    if (!keys.isEmpty()) {
        try {
            m_context.loadRows(destination, destination.selectByKeysSql(), {keysAsJson(keys)});
        } catch (const SQLite::Exception& exception) {
            reportReadFailure(error, exception);
            return false;
        }
    }
    // A key without a row stays without a record, as when the record itself had looked it up.
    for (const ManagedObject* record : std::as_const(m_records)) {
        // Reads the result back through registered(), which also finds destinations that were in
        // the context before. The slot ends with key 0 and no fault, so a missing row is not
        // looked up again.
        ManagedObject::ToOneSlot& toOne = record->m_toOnes[slot];
        if (toOne.fault)
            toOne = {m_context.registered(destination, toOne.key), 0, false};
    }
    return true;
}

bool RelationshipPrefetcher::prefetchToMany(int slot, Error* error)
{
    const EntityLayout::ToMany& toMany = m_entity->toManys().at(slot);
    struct Owner
    {
        const ManagedObject* record;
        QList<ManagedObject*> addedInMemory;
    };
    std::vector<Owner> owners;
    QList<qint64> keys;
    for (const ManagedObject* record : std::as_const(m_records)) {
        if (record->m_toManys.at(slot).loaded)
            continue;
        // The slot counts as loaded from here on, before anything is read. The members added in
        // memory are kept aside because both the settling and the failure path need them.
        owners.push_back({record, ObjectContext::markToManyLoaded(*record, slot)});
        // A record with a temporary id has no key to ask the store for, but it remains an owner
        // and is settled below with no stored rows.
        if (!record->objectID().isTemporary())
            keys.append(record->objectID().primaryKey());
    }
    QList<ManagedObject*> rows;
    ObjectContext::StoredToOneKeys rowOwners{.slot = toMany.inverseToOne};
    if (!keys.isEmpty()) {
        try {
            rows = m_context.loadRows(*toMany.destination, toMany.membersOfOwnersSql, {keysAsJson(keys)}, &rowOwners);
        } catch (const SQLite::Exception& exception) {
            // Undoes the early mark and puts the members added in memory back, so that a later
            // access can try the load again.
            for (const Owner& owner : owners)
                owner.record->m_toManys[slot] = {owner.addedInMemory, false};
            reportReadFailure(error, exception);
            return false;
        }
    }
    // rowOwners.keys runs parallel to rows. Rows a, b, c with owner keys 4, 9, 4 become 4: a, c
    // and 9: b, each list in the order of the rows.
    QHash<qint64, QList<ManagedObject*>> storedByOwner;
    for (qsizetype row = 0; row < rows.size(); ++row)
        storedByOwner[rowOwners.keys.at(size_t(row))].append(rows.at(row));
    for (const Owner& owner : owners) {
        const ObjectID& id = owner.record->objectID();
        ObjectContext::settleToMany(*owner.record, slot, owner.addedInMemory,
                                    id.isTemporary() ? QList<ManagedObject*>() : storedByOwner.value(id.primaryKey()));
    }
    return true;
}

QString RelationshipPrefetcher::keysAsJson(const QList<qint64>& keys)
{
    QString json;
    // Eight characters a key is only a first guess at the size; the string grows when the keys are
    // longer.
    json.reserve(keys.size() * 8 + 2);
    json += QLatin1Char('[');
    for (qsizetype index = 0; index < keys.size(); ++index) {
        if (index > 0)
            json += QLatin1Char(',');
        json += QString::number(keys.at(index));
    }
    json += QLatin1Char(']');
    return json;
}

// The damage report is told of every exception that arrives here; isDamage() only decides which
// error code the caller sees.
void RelationshipPrefetcher::reportReadFailure(Error* error, const SQLite::Exception& exception) const
{
    const QString path = m_context.coordinator().storePath();
    m_context.coordinator().damageReport().note(exception, path);
    const QString reason = QString::fromUtf8(exception.what());
    StoreError::report(
        error, StoreError::make(StoreDamageReport::isDamage(exception) ? StoreError::Damaged : StoreError::FetchFailed,
                                QStringLiteral("%1 of %2 could not be read from the store “%3”: %4.")
                                    .arg(m_relationshipName, m_entity->name(), path, reason),
                                path, reason));
}

} // namespace store
