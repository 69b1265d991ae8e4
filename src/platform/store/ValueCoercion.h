#pragma once

#include "platform/store/AttributeDescription.h"

#include <QVariant>

namespace store {

// Brings a value given for an attribute to the attribute's type, the way records take values: a number given
// as text is read leniently ("12.5 g" is 12.5, text without a number is 0), a floating-point number given to an
// integer attribute is cut to its integer part, numbers and booleans turn into each other, text takes numbers
// in their shortest form. Null (an invalid QVariant, nullptr or a null QString) stays null for an optional
// attribute; a mandatory one takes its default value instead (which may itself be null).
class ValueCoercion
{
public:
    static QVariant coerce(const QVariant& value, const AttributeDescription& attribute);
    static QVariant coerce(const QVariant& value, AttributeType type);
    static bool isNull(const QVariant& value);
    // The QMetaType id of the values an attribute of the type holds.
    static int canonicalType(AttributeType type);
};

} // namespace store
