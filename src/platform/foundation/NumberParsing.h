#pragma once

#include <QStringView>
#include <QVariant>

// Lenient reading of the number at the start of a text: leading blanks are skipped, then an optional sign,
// digits and (for the floating-point forms) a fraction and an exponent are read up to the first other character.
// A text without a leading number gives 0 ("12.5\r" -> 12.5, " -3x" -> -3, "abc" -> 0). Integers saturate at
// the limits of their type; doubles and floats become infinite or 0 when out of range.
class NumberParsing
{
public:
    static double leadingDouble(QStringView text);
    static float leadingFloat(QStringView text);
    // As leadingFloat, with the decimal point of the user's locale (QLocale()) read as well as ".": what a German
    // user types as "2,5" is 2.5. Digit grouping is not read ("1.000" is 1 for a German user too).
    static float leadingLocalizedFloat(QStringView text);
    // The integer part only: "12.7" -> 12.
    static int leadingInt(QStringView text);
    static qint64 leadingInt64(QStringView text);
    // True when the value holds a number of one of C++'s arithmetic types (not a bool, not a text), as an editor
    // hands in a typed number.
    static bool isNumber(const QVariant& value);
};
