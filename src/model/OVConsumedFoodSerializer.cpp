/*
 * Describes to the base serializer how a consumed food maps to JSON: which fields go both ways,
 * which one is converted, and which codes are read from related records.
 */
#include "model/OVConsumedFoodSerializer.h"

#include "model/OVConsumedFood.h"

namespace {

const QString consumedAmountKey = QStringLiteral("consumedAmount");

} // namespace

QStringList OVConsumedFoodSerializer::serializableFields() const
{
    return {QStringLiteral("consumedOnDay"), consumedAmountKey, QStringLiteral("sequenceNumber"),
            QStringLiteral("consumedFoodId")};
}

QStringList OVConsumedFoodSerializer::deserializableFields() const
{
    // Reading and writing share one list, so a field added to it takes part in both directions.
    return serializableFields();
}

int OVConsumedFoodSerializer::typeForField(const QString& name) const
{
    // Thousandths carry the fraction as a whole number: 1.5 portions correspond to 1500.
    return name == consumedAmountKey ? ThousandthsField : NoConversion;
}

bool OVConsumedFoodSerializer::canSerialize(const SerializableObject& object) const
{
    return recordOf<OVConsumedFood>(object) != nullptr;
}

bool OVConsumedFoodSerializer::canDeserialize(const QString& className) const
{
    // Compared with the entity name "ConsumedFood", not with the C++ class name.
    return className == OVConsumedFood::entityName;
}

QList<QPair<QString, QString>> OVConsumedFoodSerializer::furtherReferences() const
{
    // Each pair holds the JSON name and the key path that leads through a relation to its value.
    return {{QStringLiteral("foodCode"), QStringLiteral("food.foodCode")},
            {QStringLiteral("mealSequenceNumber"), QStringLiteral("meal.sequenceNumber")},
            {QStringLiteral("selectedFoodPortionCode"), QStringLiteral("selectedFoodPortion.portionCode")}};
}
