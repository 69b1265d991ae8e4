/*
 * Compares two records by the value at one key path, treating a null record as one without a value
 * and negating the result for descending order.
 */
#include "platform/store/SortDescriptor.h"

#include "platform/store/ManagedObject.h"
#include "platform/store/ValueComparison.h"

namespace store {

int SortDescriptor::compare(const ManagedObject* left, const ManagedObject* right) const
{
    const QVariant leftValue = left ? left->valueForKeyPath(key) : QVariant();
    const QVariant rightValue = right ? right->valueForKeyPath(key) : QVariant();
    const int order = ValueComparison::compare(leftValue, rightValue);
    return ascending ? order : -order;
}

} // namespace store
