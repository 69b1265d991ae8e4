/*
 * Maps the accessors onto the record's stored values; the text attribute has the same name as the
 * entity's getter, and the food is reached through a relationship.
 */
#include "model/OVMainFoodDescription.h"

#include "model/OVFood.h"

namespace {

const QString textKey = QStringLiteral("mainFoodDescription");

} // namespace

QString OVMainFoodDescription::mainFoodDescription() const
{
    return stringValue(textKey);
}

void OVMainFoodDescription::setMainFoodDescription(const QString& text)
{
    setValue(textKey, text);
}

OVFood* OVMainFoodDescription::food() const
{
    return object<OVFood>(QStringLiteral("food"));
}
