#pragma once

#include "model/OVUserRelatedEntitySerializer.h"

// The JSON form of an activity: "consumedOnDay", "burnedDeduzovo" (thousandths of kcal; -1000 for an entry whose
// energy was not computed), "timeAmountInMinutes" (-1 without a type) and "activityId"; written only,
// "orvellaUserId" and "orvellaActivityTypeId" (null without a type).
class OVActivitySerializer : public OVUserRelatedEntitySerializer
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
