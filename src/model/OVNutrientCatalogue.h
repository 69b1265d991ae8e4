#pragma once

#include <QList>
#include <QString>

namespace store {
class ObjectContext;
}

// The nutrients the journal tracks, in the order of the nutrient keys: each key with the US food database's
// nutrient number that feeds it and the unit of its values (energy in kilocalories).
class OVNutrientCatalogue
{
public:
    struct Entry
    {
        QString key;
        int nutrientCode;
        QString unit;
    };

    static const QList<Entry>& entries();
    // The entry of a key; null for a key that is not a nutrient.
    static const Entry* entryForKey(const QString& key);
    // The entries by display position (OVNutrientSequenceNumbers): energy first.
    static const QList<Entry>& entriesInDisplayOrder();
    // How many decimals a reader sees of the nutrient's values: none of kilocalories, two of grams, one of
    // milligrams and micrograms (and of a key that is not a nutrient).
    static int decimalsForReading(const QString& key);
    // One "NutrientDescription" row per entry with its key, number and unit, in the context.
    static void insertNutrientDescriptions(store::ObjectContext* context);
};
