#pragma once

#include <QString>

namespace store {
class ManagedObject;
class ObjectContext;
} // namespace store

class OVModelUtil
{
public:
    // The first record of the entity whose "id" equals the number; null when there is none or the fetch fails.
    static store::ManagedObject* findEntityWithId(qint64 id, store::ObjectContext* context, const QString& entityName);
};
