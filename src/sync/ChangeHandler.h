#pragma once

#include "model/SerializableObject.h"

#include <QString>
#include <QVariantMap>

class Change;
class OVEntitySerializer;

// The base of the handlers that apply one received change to the main context. A received change names its
// record by entity type and id and carries the record's JSON form as its entity. Handlers run with change
// logging off, so they record nothing themselves.
class ChangeHandler
{
public:
    virtual ~ChangeHandler();

    virtual void handleChange(const Change& change) const;
    virtual bool canHandleChangeType(int type) const;

    // The serializer that reads forms of the entity name.
    static const OVEntitySerializer* serializerForEntityType(const QString& entityName);
    // The record or preference the change names; nothing (and a log line) when there is none.
    static SerializableObject loadEntity(const Change& change);
    // The same without the log line, for a record that need not exist.
    static SerializableObject findEntity(const Change& change);

    // The change's entity name; a null text without an entity type or for a code without one.
    static QString entityNameOf(const Change& change);
    // The received form; empty when the change carries none.
    static QVariantMap formOf(const Change& change);

protected:
    // Updates a found record's fields from the change's form and notes a food as changed.
    static void updateFields(store::ManagedObject* record, const Change& change);
};
