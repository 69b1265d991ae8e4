#pragma once

#include <QVariant>

namespace store {

// The one order of values that predicates and sort descriptors share. Null comes before everything; numbers
// compare by value whatever their type (an integer 5 equals 5.0, true equals 1); strings by Unicode code point,
// which is also SQLite's order for UTF-8 text; dates by time; binary data bytewise; records by identity (same
// row of the same store); lists element by element. Values of different kinds never compare equal and order
// by kind.
class ValueComparison
{
public:
    // Negative, zero or positive as left orders before, with or after right.
    static int compare(const QVariant& left, const QVariant& right);
    static bool equal(const QVariant& left, const QVariant& right) { return compare(left, right) == 0; }
};

} // namespace store
