#pragma once

#include "platform/store/ObjectID.h"

#include <QList>
#include <QMetaType>

namespace store {

// What one successful save wrote, by the records' permanent ids. A value type: it may cross threads in a
// queued signal.
struct SaveNotification
{
    QList<ObjectID> insertedObjects;
    QList<ObjectID> updatedObjects;
    QList<ObjectID> deletedObjects;

    bool isEmpty() const { return insertedObjects.isEmpty() && updatedObjects.isEmpty() && deletedObjects.isEmpty(); }
};

} // namespace store

Q_DECLARE_METATYPE(store::SaveNotification)
