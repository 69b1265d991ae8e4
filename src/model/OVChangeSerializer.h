#pragma once

#include "model/OVEntitySerializer.h"

// The JSON form of a change: "type", "changeId", "entityId", "entityType", "entity" (the form of the changed
// record or preference, always URL-encoded) and "properties". Read back, "entity" stays the received form.
class OVChangeSerializer : public OVEntitySerializer
{
public:
    QStringList serializableFields() const override;
    QStringList deserializableFields() const override;
    bool canSerialize(const SerializableObject& object) const override;
    bool canDeserialize(const QString& className) const override;
    SerializableObject createEntity() const override;

protected:
    QVariant readField(const SerializableObject& object, const QString& keyPath) const override;
    void writeField(SerializableObject& object, const QString& keyPath, const QVariant& value) const override;
};
