#pragma once

#include "model/OVUserRelatedEntitySerializer.h"

// The JSON form of body data: "weight", "fat", "water", "bones", "muscle", "leanMass" (thousandths of each),
// "consumedOnDay", "sequenceNumber" (0 morning, 1 evening) and "bodyDataId"; written only, "orvellaUserId".
class OVBodyDataSerializer : public OVUserRelatedEntitySerializer
{
public:
    QStringList serializableFields() const override;
    QStringList deserializableFields() const override;
    int typeForField(const QString& name) const override;
    bool canSerialize(const SerializableObject& object) const override;
    bool canDeserialize(const QString& className) const override;
};
