/*
 * Copies what averaging needs out of the records into flat arrays, so that later selections touch
 * neither the records nor their foods. The constructor stores one block of values per distinct
 * food and lets each record point to its block by offset. The averages then scale the blocks by
 * the grams, sum them per key and divide by the number of distinct days.
 */
#include "reports/OVConsumedFoodAmounts.h"

#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVNutrientKeys.h"
#include "model/OVNutrientValues.h"

#include <QHash>
#include <QSet>

#include <numeric>
#include <unordered_map>

namespace {

std::vector<QString> nutrientKeysOf(const QStringList& consumedKeys)
{
    // The reverse lookup from consumed key to nutrient key is built on the first call and kept.
    static const QHash<QString, QString> byConsumedKey = [] {
        QHash<QString, QString> keys;
        for (const QString& key : OVNutrientKeys::allKeys())
            keys.insert(OVNutrientKeys::consumedKey(key), key);
        return keys;
    }();
    std::vector<QString> nutrientKeys;
    nutrientKeys.reserve(consumedKeys.size());
    // An unknown key yields an empty string instead of being dropped, so positions still match
    // those of the consumed keys.
    for (const QString& key : consumedKeys)
        nutrientKeys.push_back(byConsumedKey.value(key));
    return nutrientKeys;
}

} // namespace

OVConsumedFoodAmounts::OVConsumedFoodAmounts(const QList<store::ManagedObject*>& consumedFoods,
                                             const QStringList& consumedKeys)
    : m_consumedKeys(consumedKeys)
    , m_nutrientKeys(nutrientKeysOf(consumedKeys))
{
    // Blocks are remembered by their offset and not by pointer, since m_values may reallocate as
    // it grows. With 3 keys the first food starts at 0 and the second at 3.
    std::unordered_map<const OVNutrientValues*, qsizetype> valuesOfFood;
    m_records.reserve(consumedFoods.size());
    for (const store::ManagedObject* record : consumedFoods) {
        const auto* consumedFood = static_cast<const OVConsumedFood*>(record);
        Record amounts{.day = consumedFood->consumedOnDay()};
        const OVFood* food = consumedFood->food();
        if (const OVNutrientValues* values = food ? food->nutrientValues() : nullptr) {
            auto [known, isNew] = valuesOfFood.try_emplace(values, static_cast<qsizetype>(m_values.size()));
            if (isNew) {
                // An empty key still gets a 0, because every block must be as long as
                // m_nutrientKeys.
                for (const QString& key : m_nutrientKeys)
                    m_values.push_back(key.isEmpty() ? 0.0f : values->nutrientValue(key));
            }
            amounts.values = known->second;
            amounts.grams = consumedFood->consumedGrams();
        }
        // A record without food values is stored too, which keeps the indexes in line with the
        // given list.
        m_records.push_back(std::move(amounts));
    }
}

OVNutrientAverages OVConsumedFoodAmounts::dayAverages() const
{
    std::vector<qsizetype> indexes(m_records.size());
    std::iota(indexes.begin(), indexes.end(), 0);
    return dayAverages(indexes);
}

OVNutrientAverages OVConsumedFoodAmounts::dayAverages(const std::vector<qsizetype>& indexes) const
{
    std::vector<double> sums(m_nutrientKeys.size(), 0.0);
    QSet<QString> days;
    for (const qsizetype index : indexes) {
        // Indexes are not checked and must lie between 0 and size() - 1. One given twice adds its
        // amounts twice but its day once.
        const Record& record = m_records[static_cast<size_t>(index)];
        // The day is counted before the skip below, so a food without values still lowers the
        // averages.
        days.insert(record.day);
        if (record.values < 0)
            continue;
        const float* values = m_values.data() + record.values;
        // Values are per 100 g: 150 g of a food with 20 add 30.
        for (size_t key = 0; key < m_nutrientKeys.size(); ++key) {
            // As OVConsumedFood::consumedNutrient() works it out.
            if (!m_nutrientKeys[key].isEmpty())
                sums[key] += record.grams * values[key] / 100.0f;
        }
    }
    OVNutrientAverages averages;
    // Sums of 80 over two days give 40; a key without a nutrient is still reported, as 0.
    for (qsizetype key = 0; key < m_consumedKeys.size(); ++key)
        averages.insert(m_consumedKeys.at(key), days.isEmpty() ? 0.0 : sums[static_cast<size_t>(key)] / days.size());
    return averages;
}
