#pragma once

#include <QString>
#include <QVariantList>

namespace store {

// The part of a fetch statement a predicate gives: LEFT JOINs to put after `FROM "<Entity>" t0`, the condition
// for WHERE, and the values for its positional `?` parameters in order, already encoded as column values.
struct SqlFragment
{
    QString joins;
    QString where;
    QVariantList bindings;
};

} // namespace store
