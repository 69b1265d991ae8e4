#pragma once

#include <QString>
#include <QStringList>

// The 44 nutrient keys (the attribute names of NutrientValues) in their fixed order, and the keys derived from
// them.
class OVNutrientKeys
{
public:
    static const QStringList& allKeys();
    // consumedKey() of each key, in the same order; made once.
    static const QStringList& allConsumedKeys();

    // "energy" -> "Energy"
    static QString capitalized(const QString& nutrientKey);
    // "energy" -> "consumedEnergy": the consumed amount on a consumed food.
    static QString consumedKey(const QString& nutrientKey);
    // "energy" -> "OVDailyIntakeGoalForEnergy": the default-goal user default.
    static QString dailyIntakeGoalKey(const QString& nutrientKey);
};
