#pragma once

#include "platform/store/ObjectID.h"

#include <QPointer>

namespace store {

class ManagedObject;
class ObjectContext;

// A weak reference to a record for code that keeps it past saves, deletions and undo: get() gives the record
// while it is in its context and not deleted, and null otherwise. The handle follows the record when its
// temporary id becomes permanent, and survives the context's reset and the context itself (then it gives the
// record the context holds for the same row, or null).
class ObjectHandle
{
public:
    ObjectHandle() = default;
    explicit ObjectHandle(ManagedObject* record);

    ManagedObject* get() const;
    // The record's id as of the last time it was seen; permanent once the record has been saved.
    ObjectID objectID() const;
    bool isNull() const;

private:
    QPointer<ObjectContext> m_context;
    ManagedObject* m_record = nullptr;
    quint64 m_generation = 0;
    ObjectID m_id;
};

} // namespace store
