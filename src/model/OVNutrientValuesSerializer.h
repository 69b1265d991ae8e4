#pragma once

#include "model/OVEntitySerializer.h"

// The JSON form of a food's nutrient values: one key per nutrient key, in the keys' order, each the thousandths of
// the amount in 100 g. Values read on their own become a plain record of the main context; within a food's form
// they are applied to the food's own record.
class OVNutrientValuesSerializer : public OVEntitySerializer
{
public:
    QStringList serializableFields() const override;
    QStringList deserializableFields() const override;
    int typeForField(const QString& name) const override;
    bool canSerialize(const SerializableObject& object) const override;
    bool canDeserialize(const QString& className) const override;
    SerializableObject createEntity() const override;
};
