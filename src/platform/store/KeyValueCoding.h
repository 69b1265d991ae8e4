#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace store {

class ManagedObject;

// Reading values along key paths such as "food.mainFoodDescription.mainFoodDescription" or
// "consumedFoods.@sum.consumedEnergy". A to-one leads to its record, a null record on the way ends in an invalid
// QVariant, and a to-many (or a list) takes the rest of the path member by member into a QVariantList. The
// aggregates take the list on their left and the key path on their right: @count (qint64), @sum (qint64 when
// every value is an integer, else double; 0 for none), @avg (double; invalid for none), @min and @max (in the
// order of ValueComparison; invalid for none). Null values are left out of the aggregates except @count.
class KeyValueCoding
{
public:
    static QVariant valueForKeyPath(const ManagedObject* record, const QString& path);
    static QVariant valueForKeyPath(const QList<ManagedObject*>& records, const QString& path);
    static QVariant valueForKeyPath(const QVariant& value, QStringView path);

private:
    static QVariant aggregate(const QVariant& collection, QStringView operation, QStringView path);
};

} // namespace store
