/*
 * Gives access to a record's amounts by nutrient key, which serves directly as the attribute name.
 */
#include "model/OVNutrientValues.h"

#include "model/OVFood.h"
#include "model/OVNutrientKeys.h"

float OVNutrientValues::nutrientValue(const QString& nutrientKey) const
{
    return floatValue(nutrientKey);
}

void OVNutrientValues::setNutrientValue(const QString& nutrientKey, float amount)
{
    setValue(nutrientKey, amount);
}

void OVNutrientValues::copyValuesFrom(const OVNutrientValues& source)
{
    // Covers the nutrient keys alone, so the link to the food stays as it was.
    for (const QString& key : OVNutrientKeys::allKeys())
        setValue(key, source.value(key));
}

OVFood* OVNutrientValues::food() const
{
    return object<OVFood>(QStringLiteral("food"));
}
