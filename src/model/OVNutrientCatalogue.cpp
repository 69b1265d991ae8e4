/*
 * Keeps the fixed table of nutrients with their keys, codes and units, and answers questions from
 * it: lookup by key, display order and decimals for a reading. The table is also the source of the
 * nutrient description records written into a store. Both lists are built once, at their first
 * use, and then shared.
 */
#include "model/OVNutrientCatalogue.h"

#include "model/OVNutrientDescription.h"
#include "model/OVNutrientSequenceNumbers.h"
#include "platform/store/ObjectContext.h"

#include <algorithm>

namespace {

// The table and decimalsForReading() share these constants, so a unit spelled differently in an
// entry would lose its number of decimals.
const QString kilocalories = QStringLiteral("kcal");
const QString grams = QStringLiteral("g");
const QString milligrams = QStringLiteral("mg");
const QString micrograms = QStringLiteral("µg");

} // namespace

const QList<OVNutrientCatalogue::Entry>& OVNutrientCatalogue::entries()
{
    // A key must appear only once, because entryForKey() stops at the first match and each entry
    // becomes a record of its own.
    static const QList<Entry> catalogue = {
        {"addedVitaminB12", 578, micrograms},
        {"addedVitaminE", 573, milligrams},
        {"alcohol", 221, grams},
        {"alphaCarotene", 322, micrograms},
        {"betaCarotene", 321, micrograms},
        {"betaCryptoxanthin", 334, micrograms},
        {"caffeine", 262, milligrams},
        {"calcium", 301, milligrams},
        {"carbohydrate", 205, grams},
        {"cholesterol", 601, milligrams},
        {"copper", 312, milligrams},
        {"dfeFolate", 435, micrograms},
        {"energy", 208, kilocalories},
        {"folicAcid", 431, micrograms},
        {"foodFolate", 432, micrograms},
        {"iron", 303, milligrams},
        {"luteinPlusZeaxanthin", 338, micrograms},
        {"lycopene", 337, micrograms},
        {"magnesium", 304, milligrams},
        {"niacin", 406, milligrams},
        {"phosphorus", 305, milligrams},
        {"potassium", 306, milligrams},
        {"protein", 203, grams},
        {"retinol", 319, micrograms},
        {"riboflavin", 405, milligrams},
        {"selenium", 317, micrograms},
        {"sodium", 307, milligrams},
        {"theobromine", 263, milligrams},
        {"thiamin", 404, milligrams},
        {"totalDietaryFiber", 291, grams},
        {"totalFat", 204, grams},
        {"totalFolate", 417, micrograms},
        {"totalMonounsaturatedFattyAcids", 645, grams},
        {"totalPolyunsaturatedFattyAcids", 646, grams},
        {"totalSaturatedFattyAcids", 606, grams},
        {"totalSugars", 269, grams},
        {"vitaminA", 320, micrograms},
        {"vitaminB6", 415, milligrams},
        {"vitaminB12", 418, micrograms},
        {"vitaminC", 401, milligrams},
        {"vitaminE", 323, milligrams},
        {"vitaminK", 430, micrograms},
        {"water", 255, grams},
        {"zinc", 309, milligrams},
    };
    return catalogue;
}

// Searches the table from the start with an exact, case-sensitive comparison. The pointer leads
// into the static list, so it stays valid after the call and must not be deleted.
const OVNutrientCatalogue::Entry* OVNutrientCatalogue::entryForKey(const QString& key)
{
    for (const Entry& entry : entries()) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

const QList<OVNutrientCatalogue::Entry>& OVNutrientCatalogue::entriesInDisplayOrder()
{
    static const QList<Entry> ordered = [] {
        // Sorts a copy, so entries() keeps its own order.
        QList<Entry> sorted = entries();
        // The stable sort keeps nutrients with equal sequence numbers in table order, so the
        // display order does not vary.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& left, const Entry& right) {
            return OVNutrientSequenceNumbers::sequenceNumberForKey(left.key) <
                   OVNutrientSequenceNumbers::sequenceNumberForKey(right.key);
        });
        return sorted;
    }();
    return ordered;
}

// The unit decides the precision: "energy" in kcal gets 0 decimals, "protein" in grams 2, and
// "iron" in milligrams 1. Micrograms and keys without an entry also get 1.
int OVNutrientCatalogue::decimalsForReading(const QString& key)
{
    const Entry* entry = entryForKey(key);
    if (entry && entry->unit == kilocalories)
        return 0;
    if (entry && entry->unit == grams)
        return 2;
    return 1;
}

// Adds one record for each table entry without looking for existing ones, so calling it twice on a
// store doubles them. The context is not saved here.
void OVNutrientCatalogue::insertNutrientDescriptions(store::ObjectContext* context)
{
    for (const Entry& entry : entries()) {
        store::ManagedObject* row = context->insertObject(OVNutrientDescription::entityName);
        row->setPrimitiveValue(QStringLiteral("nutrientValuesKey"), entry.key);
        row->setPrimitiveValue(QStringLiteral("nutrientCode"), entry.nutrientCode);
        row->setPrimitiveValue(QStringLiteral("unit"), entry.unit);
    }
}
