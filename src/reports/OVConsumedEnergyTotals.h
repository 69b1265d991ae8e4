#pragma once

#include <QList>

class OVConsumedFood;

// What the energy bar shows of a set of consumed foods: their energy (kcal) and macronutrients (g), summed.
struct OVConsumedEnergyTotals
{
    float energy = 0;
    float protein = 0;
    float carbohydrate = 0;
    float totalFat = 0;

    static OVConsumedEnergyTotals sumOf(const QList<OVConsumedFood*>& consumedFoods);
};
