#pragma once

#include "reports/OVNutrientAverages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace store {
class ManagedObject;
}

// What the day averages of consumed foods need of each record, read once: its day, its consumed grams and its
// food's values per 100 g of the requested consumed-nutrient keys (read once per food). The day averages of all
// records or of any selection of them are worked out from it, so that many selections of the same records cost
// one reading.
class OVConsumedFoodAmounts
{
public:
    OVConsumedFoodAmounts(const QList<store::ManagedObject*>& consumedFoods, const QStringList& consumedKeys);

    qsizetype size() const { return static_cast<qsizetype>(m_records.size()); }
    // The "yyyy-MM-dd" day of the record at the index, in the order given.
    const QString& dayAt(qsizetype index) const { return m_records[static_cast<size_t>(index)].day; }

    // Each key's sum over the records divided by the number of days they fall on (0 without records), as
    // OVConsumedFood works each amount out.
    OVNutrientAverages dayAverages() const;
    // The same over the records at the indexes, summed in the order of the indexes.
    OVNutrientAverages dayAverages(const std::vector<qsizetype>& indexes) const;

private:
    struct Record
    {
        QString day;
        float grams = 0;
        // The first of its food's values in m_values; -1 for a food without values.
        qsizetype values = -1;
    };

    QStringList m_consumedKeys;
    // The nutrient key of each consumed key; empty for a key that is none.
    std::vector<QString> m_nutrientKeys;
    std::vector<Record> m_records;
    std::vector<float> m_values;
};
