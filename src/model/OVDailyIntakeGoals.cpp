/*
 * Derives the defaults from the shared nutrient key list, so a further key gets a goal too.
 */
#include "model/OVDailyIntakeGoals.h"

#include "model/OVNutrientKeys.h"

QVariantMap OVDailyIntakeGoals()
{
    QVariantMap goals;
    for (const QString& key : OVNutrientKeys::allKeys())
        goals.insert(OVNutrientKeys::dailyIntakeGoalKey(key), key == QLatin1String("energy") ? 2000.0 : 0.0);
    return goals;
}
