/*
 * Declares how an activity maps to JSON: which fields are copied, which one is converted, and
 * which reference is added to those of the base class. The same fields are read and written.
 */
#include "model/OVActivitySerializer.h"

#include "model/OVActivity.h"

namespace {

const QString burnedKey = QStringLiteral("burnedDeduzovo");

} // namespace

QStringList OVActivitySerializer::serializableFields() const
{
    return {QStringLiteral("consumedOnDay"), burnedKey, QStringLiteral("timeAmountInMinutes"),
            QStringLiteral("activityId")};
}

QStringList OVActivitySerializer::deserializableFields() const
{
    return serializableFields();
}

int OVActivitySerializer::typeForField(const QString& name) const
{
    // The energy is a float in the record but travels in thousandths, so 12.5 kcal becomes 12500.
    return name == burnedKey ? ThousandthsField : NoConversion;
}

bool OVActivitySerializer::canSerialize(const SerializableObject& object) const
{
    return recordOf<OVActivity>(object) != nullptr;
}

bool OVActivitySerializer::canDeserialize(const QString& className) const
{
    return className == OVActivity::entityName;
}

QList<QPair<QString, QString>> OVActivitySerializer::furtherReferences() const
{
    // The second text is a key path: it follows the activityType relationship to the id attribute
    // of the type.
    return {{QStringLiteral("orvellaActivityTypeId"), QStringLiteral("activityType.id")}};
}
