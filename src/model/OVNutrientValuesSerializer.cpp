/*
 * Describes nutrient values to the serializer base class; both field lists are allKeys(), so the
 * fields written are the fields read back, and a new key joins the JSON form at once.
 */
#include "model/OVNutrientValuesSerializer.h"

#include "model/OVNutrientKeys.h"
#include "model/OVNutrientValues.h"
#include "platform/store/ObjectContext.h"

QStringList OVNutrientValuesSerializer::serializableFields() const
{
    return OVNutrientKeys::allKeys();
}

QStringList OVNutrientValuesSerializer::deserializableFields() const
{
    return OVNutrientKeys::allKeys();
}

int OVNutrientValuesSerializer::typeForField(const QString&) const
{
    // One type serves all fields: an amount of 1.5 is written as 1500.
    return ThousandthsField;
}

bool OVNutrientValuesSerializer::canSerialize(const SerializableObject& object) const
{
    return recordOf<OVNutrientValues>(object) != nullptr;
}

bool OVNutrientValuesSerializer::canDeserialize(const QString& className) const
{
    return className == OVNutrientValues::entityName;
}

SerializableObject OVNutrientValuesSerializer::createEntity() const
{
    return mainContext()->insertObject(OVNutrientValues::entityName);
}
