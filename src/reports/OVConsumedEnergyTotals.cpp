/*
 * Sums four nutrients over a list of consumed foods in a single pass, asking each food for the
 * amount actually consumed.
 */
#include "reports/OVConsumedEnergyTotals.h"

#include "model/OVConsumedFood.h"

OVConsumedEnergyTotals OVConsumedEnergyTotals::sumOf(const QList<OVConsumedFood*>& consumedFoods)
{
    // The keys are static so that they are built once and not on each call.
    static const QString energy = QStringLiteral("energy");
    static const QString protein = QStringLiteral("protein");
    static const QString carbohydrate = QStringLiteral("carbohydrate");
    static const QString totalFat = QStringLiteral("totalFat");
    // The totals start at zero, which is also the result for an empty list.
    OVConsumedEnergyTotals totals;
    // The entries are dereferenced unchecked, so the list must not hold null.
    for (const OVConsumedFood* consumedFood : consumedFoods) {
        totals.energy += consumedFood->consumedNutrient(energy);
        totals.protein += consumedFood->consumedNutrient(protein);
        totals.carbohydrate += consumedFood->consumedNutrient(carbohydrate);
        totals.totalFat += consumedFood->consumedNutrient(totalFat);
    }
    return totals;
}
