#pragma once

#include "platform/foundation/Error.h"

#include <QList>
#include <QString>

namespace SQLite {
class Exception;
}

namespace store {

class EntityLayout;
class ManagedObject;
class ObjectContext;

// Loads one relationship of many records of one entity in one statement (ObjectContext::prefetchRelationship()):
// for a to-one, the destination rows that the records' unresolved keys name, which then resolve without a read;
// for a to-many, the member rows of every record whose to-many is not loaded yet, which are then settled as a
// load of each on its own would settle them. The keys go to SQLite as one JSON array, so any number of records
// takes one statement.
class RelationshipPrefetcher
{
public:
    RelationshipPrefetcher(ObjectContext& context, const QList<ManagedObject*>& records,
                           const QString& relationshipName);

    bool prefetch(Error* error);

    // The keys as the one JSON array that a statement "IN (SELECT value FROM json_each(?))" binds.
    static QString keysAsJson(const QList<qint64>& keys);

private:
    bool prefetchToOne(int slot, Error* error);
    bool prefetchToMany(int slot, Error* error);
    void reportReadFailure(Error* error, const SQLite::Exception& exception) const;

    ObjectContext& m_context;
    const QString& m_relationshipName;
    const EntityLayout* m_entity = nullptr;
    QList<ManagedObject*> m_records; // those of the context and of the first one's entity
};

} // namespace store
