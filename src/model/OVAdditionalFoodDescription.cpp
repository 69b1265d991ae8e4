/*
 * Gives typed access to the text, the sequence number and the owning food of a description line,
 * each kept under a string key of the managed object.
 */
#include "model/OVAdditionalFoodDescription.h"

#include "model/OVFood.h"

namespace {

const QString textKey = QStringLiteral("additionalFoodDescription");
const QString sequenceNumberKey = QStringLiteral("sequenceNumber");

} // namespace

QString OVAdditionalFoodDescription::additionalFoodDescription() const
{
    return stringValue(textKey);
}

void OVAdditionalFoodDescription::setAdditionalFoodDescription(const QString& text)
{
    setValue(textKey, text);
}

qint64 OVAdditionalFoodDescription::sequenceNumber() const
{
    return intValue(sequenceNumberKey);
}

void OVAdditionalFoodDescription::setSequenceNumber(qint64 sequenceNumber)
{
    setValue(sequenceNumberKey, sequenceNumber);
}

OVFood* OVAdditionalFoodDescription::food() const
{
    // The food is read through its relationship and has no setter here.
    return object<OVFood>(QStringLiteral("food"));
}
