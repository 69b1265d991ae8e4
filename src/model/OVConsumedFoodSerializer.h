#pragma once

#include "model/OVUserRelatedEntitySerializer.h"

// The JSON form of a consumed food: "consumedOnDay", "consumedAmount" (thousandths of portions), "sequenceNumber"
// and "consumedFoodId"; written only, "orvellaUserId", "foodCode", "mealSequenceNumber" and
// "selectedFoodPortionCode".
class OVConsumedFoodSerializer : public OVUserRelatedEntitySerializer
{
public:
    QStringList serializableFields() const override;
    QStringList deserializableFields() const override;
    int typeForField(const QString& name) const override;
    bool canSerialize(const SerializableObject& object) const override;
    bool canDeserialize(const QString& className) const override;

protected:
    QList<QPair<QString, QString>> furtherReferences() const override;
};
