#pragma once

#include "model/OVEntitySerializer.h"

// The JSON form of an activity type: "orvellaActivityTypeId", "isDefault" (boolean), "deduzovoPerHour" (thousandths
// of the rate per kilogram and hour, stored back as hundredths) and "name". A type read as a new record is a plain
// record of the main context.
class OVActivityTypeSerializer : public OVEntitySerializer
{
public:
    OVActivityTypeSerializer();

    QStringList serializableFields() const override;
    QStringList deserializableFields() const override;
    int typeForField(const QString& name) const override;
    bool canSerialize(const SerializableObject& object) const override;
    bool canDeserialize(const QString& className) const override;
    SerializableObject createEntity() const override;
};
