/*
 * Describes to the base serializer how a portion maps to its JSON form, by field lists, a name
 * mapping and a conversion per field, and creates the portions that are read into. insertPortion
 * makes a complete new portion first and then lets updateEntityFields apply the form to it.
 */
#include "model/OVFoodPortionSerializer.h"

#include "model/OVFoodPortion.h"

namespace {

const QString defaultAmountKey = QStringLiteral("defaultAmount");
const QString portionWeightKey = QStringLiteral("portionWeight");
const QString nameKey = QStringLiteral("portionDescription");
const QString nameField = QStringLiteral("foodPortionDescription");

} // namespace

OVFoodPortionSerializer::OVFoodPortionSerializer()
{
    // Entered in both directions, so either name leads to the other. The names must differ because
    // "foodPortionDescription" on the record is the relationship to the description, not the text.
    m_fieldsDictionary = {{nameKey, nameField}, {nameField, nameKey}};
}

QStringList OVFoodPortionSerializer::serializableFields() const
{
    return {defaultAmountKey, portionWeightKey, QStringLiteral("sequenceNumber"), nameKey,
            QStringLiteral("portionCode")};
}

QStringList OVFoodPortionSerializer::deserializableFields() const
{
    return {defaultAmountKey, portionWeightKey, QStringLiteral("sequenceNumber"), nameField,
            QStringLiteral("portionCode")};
}

int OVFoodPortionSerializer::typeForField(const QString& name) const
{
    // An amount of 1.5 portions stands in the form as 1500; the sequence number, name and code are
    // not converted.
    return name == defaultAmountKey || name == portionWeightKey ? ThousandthsField : NoConversion;
}

bool OVFoodPortionSerializer::canSerialize(const SerializableObject& object) const
{
    return recordOf<OVFoodPortion>(object) != nullptr;
}

bool OVFoodPortionSerializer::canDeserialize(const QString& className) const
{
    return className == OVFoodPortion::entityName;
}

SerializableObject OVFoodPortionSerializer::createEntity() const
{
    return static_cast<store::ManagedObject*>(
        OVFoodPortion::insertNewDefaultFoodPortionIntoManagedObjectContext(mainContext()));
}

OVFoodPortion* OVFoodPortionSerializer::insertPortion(const QVariantMap& dictionary, store::ObjectContext* context,
                                                      qint64 provisionalCode) const
{
    // A negative provisional code would make this call look up the next free one itself.
    OVFoodPortion* portion =
        OVFoodPortion::insertNewDefaultFoodPortionIntoManagedObjectContext(context, provisionalCode);
    SerializableObject object = static_cast<store::ManagedObject*>(portion);
    // Has to follow the creation, so that the form's values replace the presets of one portion and
    // 0 g.
    updateEntityFields(object, dictionary);
    return portion;
}
