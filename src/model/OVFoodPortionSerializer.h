#pragma once

#include "model/OVEntitySerializer.h"

namespace store {
class ObjectContext;
}

class OVFoodPortion;

// The JSON form of a food portion: "defaultAmount" (thousandths of portions), "portionWeight" (thousandths of
// grams), "sequenceNumber", "foodPortionDescription" (the name) and "portionCode". A portion read as a new record
// is made as every new portion is (its own description, the next free code, no food) and then takes the form's
// code.
class OVFoodPortionSerializer : public OVEntitySerializer
{
public:
    OVFoodPortionSerializer();

    QStringList serializableFields() const override;
    QStringList deserializableFields() const override;
    int typeForField(const QString& name) const override;
    bool canSerialize(const SerializableObject& object) const override;
    bool canDeserialize(const QString& className) const override;
    SerializableObject createEntity() const override;

    // A new portion in `context` filled from the form; it keeps `provisionalCode` when the form has no code.
    OVFoodPortion* insertPortion(const QVariantMap& dictionary, store::ObjectContext* context,
                                 qint64 provisionalCode) const;
};
