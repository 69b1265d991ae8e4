/*
 * Expands printf-style formats with QVariant arguments and turns single numbers into text.
 * Format::string copies the literal parts, has readConversion parse what follows a percent sign
 * into a Conversion, and passes that with its argument to formattedArgument. The C number
 * conversions end in snprintf under a fixed "C" locale, while texts, characters and %@ are built
 * and padded as QString, which keeps characters outside Latin-1. readableNumber stands apart from
 * this path and writes in the user's locale.
 */
#include "platform/foundation/Format.h"

#include "platform/foundation/NumberParsing.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <string>
#include <vector>

namespace {

// -1 marks a width or precision that was not written, as distinct from a written 0. The flags stay
// as text because cFormatted puts them back into a C directive.
struct Conversion
{
    int position = 0; // 1-based argument position from "%n$", 0 for the next argument
    std::string flags;
    int width = -1;
    int precision = -1;
    char type = 0;
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Capping the number after each digit keeps a long run of digits from overflowing int: the largest
// intermediate value is 10'000'009. Without a digit the result is 0 and `i` does not move.
int readNumber(const QString& format, qsizetype& i)
{
    int number = 0;
    while (i < format.size() && isAsciiDigit(format[i]))
        number = std::min(number * 10 + (format[i++].unicode() - '0'), 1'000'000);
    return number;
}

// Reads the conversion that starts after a "%" at `i`; on success `i` ends after the conversion character.
bool readConversion(const QString& format, qsizetype& i, Conversion& conversion)
{
    // The first digits may be a position or a width, so they are read through a copy of the index.
    // In "%2$d" the "$" confirms position 2; in "%12d" `i` stays put and 12 is read again as the
    // width.
    qsizetype positionEnd = i;
    const int position = readNumber(format, positionEnd);
    if (positionEnd > i && positionEnd < format.size() && format[positionEnd] == u'$') {
        conversion.position = position;
        i = positionEnd + 1;
    }
    while (i < format.size() && QStringView(u"-+ #0'").contains(format[i]))
        conversion.flags += static_cast<char>(format[i++].unicode());
    if (i < format.size() && isAsciiDigit(format[i]))
        conversion.width = readNumber(format, i);
    // A point without digits gives precision 0, as in C: "%.f" writes no decimals.
    if (i < format.size() && format[i] == u'.') {
        ++i;
        conversion.precision = readNumber(format, i);
    }
    // Length modifiers are dropped because cFormatted adds the one that matches the C++ type it
    // really passes.
    while (i < format.size() && QStringView(u"hlqLzjt").contains(format[i]))
        ++i;
    if (i >= format.size() || format[i].unicode() > 0x7f)
        return false;
    conversion.type = static_cast<char>(format[i++].unicode());
    return true;
}

// C's formatting of one number in the "C" locale, whatever LC_NUMERIC the application runs with.
template <typename Number> QString cFormatted(const Conversion& conversion, const char* lengthModifier, Number value)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    std::string directive = "%" + conversion.flags;
    if (conversion.width >= 0)
        directive += std::to_string(conversion.width);
    if (conversion.precision >= 0)
        directive += "." + std::to_string(conversion.precision);
    directive += lengthModifier;
    directive += conversion.type;

    // uselocale affects the calling thread only, so other threads keep their locale while this one
    // formats.
    const locale_t previous = uselocale(cLocale);
    std::vector<char> buffer(64);
    int length = std::snprintf(buffer.data(), buffer.size(), directive.c_str(), value);
    // snprintf returns the length of the whole text without its terminator, so 64 or more means
    // the first try was cut short. "%.100f" of 1.0 has 102 characters and needs a second pass with
    // 103 bytes.
    if (length >= static_cast<int>(buffer.size())) {
        buffer.resize(length + 1);
        length = std::snprintf(buffer.data(), buffer.size(), directive.c_str(), value);
    }
    uselocale(previous);
    return length < 0 ? QString() : QString::fromLatin1(buffer.data(), length);
}

// Fills up to the width with spaces, on the right with the "-" flag and on the left otherwise. A
// longer text is not cut, and the unset width of -1 adds nothing.
QString padded(QString text, const Conversion& conversion)
{
    if (conversion.width > text.size()) {
        const QString padding(conversion.width - text.size(), u' ');
        text = conversion.flags.find('-') != std::string::npos ? text + padding : padding + text;
    }
    return text;
}

qint64 integerArgument(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return NumberParsing::leadingInt64(value.toString());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        return std::isfinite(number) ? static_cast<qint64>(std::trunc(number)) : 0;
    }
    default:
        return value.toLongLong();
    }
}

double floatingArgument(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? NumberParsing::leadingDouble(value.toString()) : value.toDouble();
}

QString formattedArgument(const Conversion& conversion, const QVariant& value)
{
    switch (conversion.type) {
    case '@':
        return padded(Format::description(value), conversion);
    case 's': {
        const QString text = value.isValid() && !value.isNull() ? value.toString() : QStringLiteral("(null)");
        // The precision cuts the text before the width pads it: "%5.2s" of "abc" gives three
        // spaces and "ab".
        return padded(conversion.precision >= 0 ? text.left(conversion.precision) : text, conversion);
    }
    case 'c':
        return padded(QString(QChar(static_cast<char16_t>(integerArgument(value)))), conversion);
    case 'd':
    case 'i':
        return cFormatted(conversion, "ll", static_cast<long long>(integerArgument(value)));
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        // A negative argument wraps to its unsigned 64-bit value, so "%x" of -1 writes sixteen
        // f's.
        return cFormatted(conversion, "ll", static_cast<unsigned long long>(integerArgument(value)));
    default: // the floating-point conversions; readConversion lets no other type through
        return cFormatted(conversion, "", floatingArgument(value));
    }
}

// Format::string checks this before it calls formattedArgument, whose default branch relies on it:
// of the characters listed here, only the floating-point ones get that far.
bool isKnownConversion(char type)
{
    return std::string_view("@scdiuxXofFeEgGaA").find(type) != std::string_view::npos;
}

template <typename Floating> QString shortest(Floating value)
{
    // Below 2^63 in magnitude the cast to qint64 is exact. Larger values, infinity and NaN go on
    // to the loop.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 0x1p63)
        return Format::integral(static_cast<qint64>(value));
    // The fewest significant digits that read back as the same value, written as %g writes them.
    char buffer[64];
    // 0.1f already reads back at precision 1, while the double 0.1 + 0.2 needs all 17 digits.
    // max_digits10 is enough to tell any two values apart, so the loop returns by then; NaN equals
    // nothing, itself included, and is returned in the first pass.
    for (int precision = 1; precision <= std::numeric_limits<Floating>::max_digits10; ++precision) {
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
        Floating readBack = 0;
        std::from_chars(buffer, written.ptr, readBack);
        if (readBack == value || precision == std::numeric_limits<Floating>::max_digits10 || std::isnan(value))
            return QString::fromLatin1(buffer, written.ptr - buffer);
    }
    return {};
}

} // namespace

QString Format::string(const QString& format, const QVariantList& args)
{
    QString result;
    result.reserve(format.size());
    qsizetype nextArgument = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const qsizetype percent = format.indexOf(u'%', i);
        if (percent < 0) {
            result += QStringView(format).mid(i);
            break;
        }
        result += QStringView(format).mid(i, percent - i);
        // "%%" is handled before readConversion, which would take the second sign for a conversion
        // character.
        if (percent + 1 < format.size() && format[percent + 1] == u'%') {
            result += u'%';
            i = percent + 2;
            continue;
        }
        i = percent + 1;
        Conversion conversion;
        if (!readConversion(format, i, conversion) || !isKnownConversion(conversion.type)) {
            // Copies everything read since the percent sign and uses up no argument, so "%y %d"
            // with 7 gives "%y 7".
            result += QStringView(format).mid(percent, i - percent);
            continue;
        }
        // Positions count from 1 and the list from 0. A numbered conversion leaves nextArgument
        // alone, so it does not shift the plain ones after it.
        const qsizetype argument = conversion.position > 0 ? conversion.position - 1 : nextArgument++;
        result += formattedArgument(conversion, args.value(argument));
    }
    return result;
}

QString Format::shortestFloat(float value)
{
    return shortest(value);
}

QString Format::shortestDouble(double value)
{
    return shortest(value);
}

QString Format::integral(qint64 value)
{
    return QString::number(value);
}

QString Format::description(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("(null)");
    switch (value.typeId()) {
    // Written out here because QVariant would give "true" or "false".
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        return shortestDouble(value.toDouble());
    case QMetaType::Float:
        return shortestFloat(value.toFloat());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        // "+0000" is fixed text, true only because the time is converted to UTC first.
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    default: // texts, integers (QVariant writes them without grouping) and records
        return value.toString();
    }
}

QString Format::readableNumber(double value, int maximumDecimals)
{
    // Rounds by scaling, with halves going away from zero: 2.5 with 0 decimals gives 3. A negative
    // maximum counts as 0.
    const double scale = std::pow(10.0, std::max(0, maximumDecimals));
    double rounded = std::round(value * scale) / scale;
    // A small negative value rounds to -0, which reads as "-0".
    if (rounded == 0)
        rounded = 0;
    // The grouping option changes on this copy alone, not on the application's default locale.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
}
