#pragma once

#include <QHash>
#include <QString>

// The display positions of the nutrients: the resource "NutrientSequenceNumbers" (type "plist", a dictionary of
// key -> integer), read once on first use.
class OVNutrientSequenceNumbers
{
public:
    // 0 for a key the resource lacks (and for every key when it cannot be read).
    static int sequenceNumberForKey(const QString& nutrientKey);

    // A property-list dictionary of integers; entries of another type are left out. Empty (with a log line) for
    // a file that is missing or not such a dictionary.
    static QHash<QString, int> readDictionary(const QString& path);
};
