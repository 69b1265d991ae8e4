/*
 * Maps activity type records to and from their JSON form through a field dictionary that holds
 * each pair in both directions, record key to JSON field and back. Writing starts from the record
 * keys, reading from the JSON names.
 */
#include "model/OVActivityTypeSerializer.h"

#include "model/OVActivityType.h"
#include "platform/store/ObjectContext.h"

namespace {

const QString idKey = QStringLiteral("id");
const QString typeIdField = QStringLiteral("orvellaActivityTypeId");
const QString isDefaultKey = QStringLiteral("isDefault");
const QString rateKey = QStringLiteral("deduzovoPerHourFloat");
const QString rateField = QStringLiteral("deduzovoPerHour");
const QString nameKey = QStringLiteral("name");

} // namespace

OVActivityTypeSerializer::OVActivityTypeSerializer()
{
    m_fieldsDictionary = {{idKey, typeIdField}, {typeIdField, idKey}, {rateKey, rateField}, {rateField, rateKey}};
}

QStringList OVActivityTypeSerializer::serializableFields() const
{
    return {idKey, isDefaultKey, rateKey, nameKey};
}

QStringList OVActivityTypeSerializer::deserializableFields() const
{
    return {typeIdField, isDefaultKey, rateField, nameKey};
}

int OVActivityTypeSerializer::typeForField(const QString& name) const
{
    // Both spellings count as thousandths. The text "deduzovoPerHour" is also the record's own key
    // for hundredths, so a stored 750 is 7.5 under the float key and 7500 in JSON.
    if (name == rateKey || name == rateField)
        return ThousandthsField;
    if (name == isDefaultKey)
        return BooleanField;
    return NoConversion;
}

bool OVActivityTypeSerializer::canSerialize(const SerializableObject& object) const
{
    return recordOf<OVActivityType>(object) != nullptr;
}

bool OVActivityTypeSerializer::canDeserialize(const QString& className) const
{
    return className == OVActivityType::entityName;
}

SerializableObject OVActivityTypeSerializer::createEntity() const
{
    // Goes through insertObject() directly and sets no fields.
    return mainContext()->insertObject(OVActivityType::entityName);
}
