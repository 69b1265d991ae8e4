#pragma once

#include "model/OVEntitySerializer.h"

// The JSON form of a synchronised preference: "key", "value" (texts) and "type" (a number).
class OVAccountPreferenceSerializer : public OVEntitySerializer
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
