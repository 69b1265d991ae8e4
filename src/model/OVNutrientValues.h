#pragma once

#include "model/AbstractManagedObject.h"

#include <QString>

class OVFood;

// The amounts of the 44 nutrients (OVNutrientKeys) in 100 g of a food, each in the unit of its nutrient
// description; 0 until set.
class OVNutrientValues : public AbstractManagedObject
{
public:
    static inline const QString entityName = QStringLiteral("NutrientValues");

    float nutrientValue(const QString& nutrientKey) const;
    void setNutrientValue(const QString& nutrientKey, float amount);
    // Every nutrient amount of `source`, each through the change hook.
    void copyValuesFrom(const OVNutrientValues& source);
    OVFood* food() const;
};
