#pragma once

#include "model/OVEntitySerializer.h"

// The JSON form of a meal: "isCustom" (boolean), "startHour", "endHour", "name" and "sequenceNumber", each the
// attribute of that name. A meal read as a new record is a plain record of the main context.
class OVMealSerializer : public OVEntitySerializer
{
public:
    QStringList serializableFields() const override;
    QStringList deserializableFields() const override;
    int typeForField(const QString& name) const override;
    bool canSerialize(const SerializableObject& object) const override;
    bool canDeserialize(const QString& className) const override;
    SerializableObject createEntity() const override;
};
