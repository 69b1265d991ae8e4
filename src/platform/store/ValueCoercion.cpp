/*
 * Converts a QVariant to the type in which an attribute holds its values. Both coerce() overloads
 * deal with null first and return a value of the right type unchanged, except dates; the rest goes
 * to one helper for each target type. The overload that takes an attribute description adds the
 * default value for mandatory attributes and then relies on the other one.
 */
#include "platform/store/ValueCoercion.h"

#include "platform/foundation/NumberParsing.h"

#include <QDate>
#include <QDateTime>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace store {

namespace {

bool isFloating(const QVariant& value)
{
    const int type = value.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

bool isText(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QString;
}

qint64 truncated(double number)
{
    if (std::isnan(number))
        return 0;
    // As a double, the largest qint64 rounds up to 2^63, which no longer fits. Comparing with >=
    // catches that value too; converting it below would be undefined behaviour.
    if (number >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (number <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    // The conversion cuts towards zero: 2.7 becomes 2 and -2.7 becomes -2.
    return qint64(number);
}

qint64 integerOf(const QVariant& value)
{
    if (isFloating(value))
        return truncated(value.toDouble());
    if (isText(value))
        return truncated(NumberParsing::leadingDouble(value.toString()));
    // A date becomes its milliseconds since the epoch.
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toMSecsSinceEpoch();
    return value.toLongLong();
}

double doubleOf(const QVariant& value)
{
    if (isText(value))
        return NumberParsing::leadingDouble(value.toString());
    return value.toDouble();
}

bool boolOf(const QVariant& value)
{
    if (isText(value)) {
        // "true" and "yes" count in any case and with spaces around them; other text goes by its
        // leading number, so "2" is true, while "0" and "no" are false.
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("yes"))
            return true;
        return NumberParsing::leadingDouble(text) != 0.0;
    }
    // Tested as a double, since 0.3 would turn into 0, and so false, as an integer.
    if (isFloating(value))
        return value.toDouble() != 0.0;
    return value.toLongLong() != 0;
}

template <typename Floating> QString shortestText(Floating number)
{
    // to_chars without a precision writes the fewest digits that read back as the same number. For
    // a double that is at most 24 characters, so the buffer cannot run out and the result's error
    // code is not looked at.
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString textOf(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
        return shortestText(value.toDouble());
    case QMetaType::Float:
        // Kept apart from Double: 0.1f gives "0.1" here, but widened to double first it would give
        // "0.10000000149011612".
        return shortestText(value.toFloat());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        // UTC and milliseconds keep the exact instant, in the format that dateOf() reads.
        return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

// Takes dates with or without a time and ISO text. Other types, numbers among them, and text that
// does not parse give null, also for a mandatory attribute: its default stands in for a null
// input, not for a failed conversion.
QVariant dateOf(const QVariant& value)
{
    QDateTime date;
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        date = value.toDateTime();
        break;
    case QMetaType::QDate:
        // A date without a time means the start of that day in local time, so its UTC form can
        // fall on the previous day.
        date = value.toDate().startOfDay();
        break;
    case QMetaType::QString:
        date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        break;
    default:
        break;
    }
    return date.isValid() ? QVariant(date.toUTC()) : QVariant();
}

} // namespace

namespace {

// isNull() for a value of the type id, which the callers have asked for already: no copy of a string.
bool isNullOfType(const QVariant& value, int type)
{
    if (type == QMetaType::UnknownType || type == QMetaType::Nullptr)
        return true;
    // The cast is valid because the type id has just been compared with QString; the pointer reads
    // the string in place.
    return type == QMetaType::QString && static_cast<const QString*>(value.constData())->isNull();
}

} // namespace

bool ValueCoercion::isNull(const QVariant& value)
{
    return isNullOfType(value, value.metaType().id());
}

QVariant ValueCoercion::coerce(const QVariant& value, const AttributeDescription& attribute)
{
    const int given = value.metaType().id();
    // The default goes through coercion too, so a default given as the text "5" reaches an integer
    // attribute as the number 5.
    if (isNullOfType(value, given))
        return attribute.optional ? QVariant() : coerce(attribute.defaultValue, attribute.type);
    // Most values arrive in the right type already; dates may still have to move to UTC.
    if (given == canonicalType(attribute.type) && given != QMetaType::QDateTime)
        return value;
    return coerce(value, attribute.type);
}

// The type a value of the attribute type is held in.
int ValueCoercion::canonicalType(AttributeType type)
{
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return QMetaType::LongLong;
    case AttributeType::Boolean:
        return QMetaType::Bool;
    case AttributeType::Double:
        return QMetaType::Double;
    case AttributeType::Float:
        return QMetaType::Float;
    case AttributeType::String:
        return QMetaType::QString;
    case AttributeType::Date:
        return QMetaType::QDateTime;
    case AttributeType::Binary:
        return QMetaType::QByteArray;
    }
    return QMetaType::UnknownType;
}

QVariant ValueCoercion::coerce(const QVariant& value, AttributeType type)
{
    const int given = value.metaType().id();
    if (isNullOfType(value, given))
        return {};
    // Most values arrive in the right type already; dates may still have to move to UTC.
    if (given == canonicalType(type) && given != QMetaType::QDateTime)
        return value;
    switch (type) {
    case AttributeType::Integer16:
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        return integerOf(value);
    case AttributeType::Boolean:
        return boolOf(value);
    case AttributeType::Double:
        return doubleOf(value);
    case AttributeType::Float:
        return float(doubleOf(value));
    case AttributeType::String:
        return textOf(value);
    case AttributeType::Date:
        return dateOf(value);
    case AttributeType::Binary:
        // Text is stored as UTF-8, which textOf() decodes again on the way back.
        return isText(value) ? value.toString().toUtf8() : value.toByteArray();
    }
    return {};
}

} // namespace store
