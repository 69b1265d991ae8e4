#pragma once

#include <QString>
#include <QVariantList>

// printf-style formats as the application's texts use them, with C's rounding and without digit grouping or
// locale-dependent decimal points:
//   %@            any value: texts as they are, integers plain, integral floating-point values as integers,
//                 other floating-point values in their shortest form, dates, "(null)" for a null value
//   %d %i %u %x %X %o   integers (length modifiers such as l, ll, q, h, z are accepted and ignored)
//   %f %F %e %E %g %G %a %A   floating-point numbers
//   %s %c %%      text, character, a percent sign
// with flags (- + space # 0), a width and a precision ("%-10s", "%02d", "%.1f") and argument positions ("%2$@").
// An argument past the end of `args` reads as a null value; an unknown conversion is copied unchanged.
class Format
{
public:
    static QString string(const QString& format, const QVariantList& args);

    // The shortest text that reads back as the same number; integral values are written as integers without
    // an exponent (0.1f -> "0.1", 1.3e9 -> "1300000000").
    static QString shortestFloat(float value);
    static QString shortestDouble(double value);
    // No digit grouping: 2010 -> "2010".
    static QString integral(qint64 value);
    // What %@ writes for a value.
    static QString description(const QVariant& value);

    // A number for the reader, unlike the formats above in the user's locale (QLocale()): rounded to at most
    // `maximumDecimals` decimals, without trailing zeros and without digit grouping (2.50 -> "2.5", or "2,5" for a
    // German user; 1234.567 with 0 decimals -> "1235"). Every number the windows show goes through here.
    static QString readableNumber(double value, int maximumDecimals);
};
