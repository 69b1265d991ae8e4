#pragma once

#include <QString>

namespace store {

class ManagedObject;

// One key of a fetch's order: a key path and its direction. Values order as ValueComparison orders them, so
// records without a value come first ascending and last descending.
struct SortDescriptor
{
    QString key;
    bool ascending = true;

    // Negative, zero or positive as left sorts before, with or after right.
    int compare(const ManagedObject* left, const ManagedObject* right) const;
};

} // namespace store
