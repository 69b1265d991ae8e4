/*
 * Tells the entity serializer which meal attributes to write and read, how to convert them, and
 * which records and class names it handles. Reading uses the same field list as writing, so a
 * field added there travels both ways.
 */
#include "model/OVMealSerializer.h"

#include "model/OVMeal.h"
#include "platform/store/ObjectContext.h"

namespace {

const QString isCustomKey = QStringLiteral("isCustom");

} // namespace

QStringList OVMealSerializer::serializableFields() const
{
    return {isCustomKey, QStringLiteral("startHour"), QStringLiteral("endHour"), QStringLiteral("name"),
            QStringLiteral("sequenceNumber")};
}

QStringList OVMealSerializer::deserializableFields() const
{
    return serializableFields();
}

int OVMealSerializer::typeForField(const QString& name) const
{
    // Only the flag needs converting; the hours, name and number pass through as they are.
    return name == isCustomKey ? BooleanField : NoConversion;
}

bool OVMealSerializer::canSerialize(const SerializableObject& object) const
{
    return recordOf<OVMeal>(object) != nullptr;
}

bool OVMealSerializer::canDeserialize(const QString& className) const
{
    return className == OVMeal::entityName;
}

SerializableObject OVMealSerializer::createEntity() const
{
    return mainContext()->insertObject(OVMeal::entityName);
}
