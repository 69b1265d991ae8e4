/*
 * Holds the fixed list of nutrient keys and builds prefixed names from them. Both lists are static
 * locals, made on the first call and then handed out by reference, so callers share one copy for
 * the whole run. The order matters beyond this class: OVNutrientValuesSerializer returns the list
 * as its field order.
 */
#include "model/OVNutrientKeys.h"

const QStringList& OVNutrientKeys::allKeys()
{
    // Alphabetical except that vitaminB6 stands before vitaminB12; a plain string sort would swap
    // the two and so change the serializer's field order. OVNutrientValues uses each name as an
    // attribute name, so a new key needs a matching attribute there.
    static const QStringList keys = {"addedVitaminB12",
                                     "addedVitaminE",
                                     "alcohol",
                                     "alphaCarotene",
                                     "betaCarotene",
                                     "betaCryptoxanthin",
                                     "caffeine",
                                     "calcium",
                                     "carbohydrate",
                                     "cholesterol",
                                     "copper",
                                     "dfeFolate",
                                     "energy",
                                     "folicAcid",
                                     "foodFolate",
                                     "iron",
                                     "luteinPlusZeaxanthin",
                                     "lycopene",
                                     "magnesium",
                                     "niacin",
                                     "phosphorus",
                                     "potassium",
                                     "protein",
                                     "retinol",
                                     "riboflavin",
                                     "selenium",
                                     "sodium",
                                     "theobromine",
                                     "thiamin",
                                     "totalDietaryFiber",
                                     "totalFat",
                                     "totalFolate",
                                     "totalMonounsaturatedFattyAcids",
                                     "totalPolyunsaturatedFattyAcids",
                                     "totalSaturatedFattyAcids",
                                     "totalSugars",
                                     "vitaminA",
                                     "vitaminB6",
                                     "vitaminB12",
                                     "vitaminC",
                                     "vitaminE",
                                     "vitaminK",
                                     "water",
                                     "zinc"};
    return keys;
}

const QStringList& OVNutrientKeys::allConsumedKeys()
{
    // Built in one pass over allKeys(), so equal indexes belong together: index 12 holds "energy"
    // there and "consumedEnergy" here.
    static const QStringList keys = [] {
        QStringList consumedKeys;
        for (const QString& key : allKeys())
            consumedKeys.append(consumedKey(key));
        return consumedKeys;
    }();
    return keys;
}

QString OVNutrientKeys::capitalized(const QString& nutrientKey)
{
    // An empty key comes back unchanged, and the two prefix methods then return their bare prefix.
    if (nutrientKey.isEmpty())
        return nutrientKey;
    // Changes the first letter alone and leaves inner capitals in place, so "vitaminB12" becomes
    // "VitaminB12".
    return nutrientKey.left(1).toUpper() + nutrientKey.mid(1);
}

QString OVNutrientKeys::consumedKey(const QString& nutrientKey)
{
    return QStringLiteral("consumed") + capitalized(nutrientKey);
}

QString OVNutrientKeys::dailyIntakeGoalKey(const QString& nutrientKey)
{
    return QStringLiteral("OVDailyIntakeGoalFor") + capitalized(nutrientKey);
}
