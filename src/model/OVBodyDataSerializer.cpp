/*
 * Describes the JSON form of body data with names that are the same on the record and in JSON, so
 * one field list serves both directions.
 */
#include "model/OVBodyDataSerializer.h"

#include "model/OVBodyData.h"

namespace {

const QString weightKey = QStringLiteral("weight");

} // namespace

QStringList OVBodyDataSerializer::serializableFields() const
{
    // The component names come from OVBodyData, so a key added there is also written, read and
    // converted here.
    return QStringList{weightKey} + OVBodyData::componentKeys() +
           QStringList{QStringLiteral("consumedOnDay"), QStringLiteral("sequenceNumber"), QStringLiteral("bodyDataId")};
}

QStringList OVBodyDataSerializer::deserializableFields() const
{
    return serializableFields();
}

int OVBodyDataSerializer::typeForField(const QString& name) const
{
    // A weight of 72.5 is thus 72500 in JSON; day, sequence number and id pass unconverted.
    return name == weightKey || OVBodyData::componentKeys().contains(name) ? ThousandthsField : NoConversion;
}

bool OVBodyDataSerializer::canSerialize(const SerializableObject& object) const
{
    return recordOf<OVBodyData>(object) != nullptr;
}

bool OVBodyDataSerializer::canDeserialize(const QString& className) const
{
    return className == OVBodyData::entityName;
}
