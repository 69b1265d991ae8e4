#pragma once

#include "model/OVEntitySerializer.h"

// The JSON form of a user: "firstName", "lastName", "height" (centimetres), "gender", "birthdate" (seconds),
// "orvellaUserId", "weightGoal" (thousandths of kilograms) and "energyGoal": the energy goal's whole kilodeduzovo
// x 1000 (0 without a goal), read back as the number / 1000 into the user's energy goal, after the other fields.
// A user read as a new record is made as every new user is (new id, default names and goals, recorded as
// inserted) and then takes the form's id.
class OVUserSerializer : public OVEntitySerializer
{
public:
    static inline const QString energyGoalField = QStringLiteral("energyGoal");

    OVUserSerializer();

    QStringList serializableFields() const override;
    QStringList deserializableFields() const override;
    int typeForField(const QString& name) const override;
    bool canSerialize(const SerializableObject& object) const override;
    bool canDeserialize(const QString& className) const override;
    SerializableObject createEntity() const override;

    QVariantMap serializeEntity(const SerializableObject& object, const QStringList& excludedFields = {},
                                bool urlEncode = false) const override;
    void updateEntityFields(SerializableObject& object, const QVariantMap& dictionary,
                            const QStringList& excludedFields = {}) const override;
};
