/*
 * Converts objects to variant maps and back, driven by the field lists, types and names that a
 * subclass supplies. Writing runs from serializeEntity through setFields, which reads each field,
 * converts its value and stores it under the mapped name. Reading runs from deserializeEntity
 * through createEntity and updateEntityFields, which converts by field type before writeField. The
 * number helpers work on decimal text and saturate at the 32-bit limits, so no input overflows.
 */
#include "model/OVEntitySerializer.h"

#include "model/OVStoreStack.h"
#include "model/Utils.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/store/ManagedObject.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 int32Max = std::numeric_limits<qint32>::max();

qint32 clampToInt32(qint64 value)
{
    return qint32(std::clamp(value, int32Min, int32Max));
}

// The thousandths of a number written in fixed notation ("-0.251", "8.5", "12"), the digits beyond the third
// decimal dropped.
qint32 thousandthsOfDecimalText(const char* text, const char* end)
{
    const bool negative = text != end && *text == '-';
    if (negative)
        ++text;
    // Stops as soon as the integer part passes the 32-bit maximum: the result is out of range by
    // then, and a double can have hundreds of digits, which would overflow the 64-bit sum.
    qint64 whole = 0;
    for (; text != end && *text != '.'; ++text) {
        whole = whole * 10 + (*text - '0');
        if (whole > int32Max)
            return negative ? qint32(int32Min) : qint32(int32Max);
    }
    qint64 thousandths = whole * 1000;
    if (text != end)
        ++text; // the decimal point
    // Takes at most three decimals and counts missing ones as zero: "8.5" gives 8000 + 500 = 8500.
    // The loop ends when 1 / 10 makes the scale 0.
    for (qint64 scale = 100; scale > 0; scale /= 10) {
        if (text != end)
            thousandths += (*text++ - '0') * scale;
    }
    // The sign comes last, so dropped digits round toward zero: "-0.2519" gives -251.
    return clampToInt32(negative ? -thousandths : thousandths);
}

// Goes through the shortest text that reads back as the same value of type Number, not through a
// multiplication by 1000. That is why a float must arrive here as a float: 1.05f prints as "1.05"
// and gives 1050, while widened to a double it would give 1049.
template <typename Number> qint32 thousandthsOfFloatingPoint(Number number)
{
    // NaN and the infinities have no digits for the text parser, so they are settled before it:
    // NaN as 0, an infinity as the 32-bit limit of its sign.
    if (std::isnan(number))
        return 0;
    if (std::isinf(number))
        return number < 0 ? qint32(int32Min) : qint32(int32Max);
    // Fixed notation of a double needs at most 309 integer digits; the shortest form never needs more decimals
    // than 17 significant digits allow.
    char text[400];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed);
    return thousandthsOfDecimalText(text, result.ptr);
}

// The integer value of what a form holds: a number truncated toward zero, a text by its leading integer.
qint64 integerValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return NumberParsing::leadingInt64(value.toString());
    const double number = value.toDouble();
    if (std::isnan(number))
        return 0;
    // Converting a double outside the qint64 range is undefined in C++. The bound lies a little
    // below 2^63, about 9.223e18, and anything at or past it saturates.
    if (number >= 9.2e18 || number <= -9.2e18)
        return number < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return qint64(number);
}

} // namespace

OVEntitySerializer::~OVEntitySerializer() = default;

int OVEntitySerializer::typeForField(const QString&) const
{
    return NoConversion;
}

bool OVEntitySerializer::canSerialize(const SerializableObject&) const
{
    return false;
}

bool OVEntitySerializer::canDeserialize(const QString&) const
{
    return false;
}

QVariantMap OVEntitySerializer::serializeEntity(const SerializableObject& object, const QStringList& excludedFields,
                                                bool urlEncode) const
{
    QVariantMap dictionary;
    setFields(object, dictionary, excludedFields, urlEncode);
    return dictionary;
}

void OVEntitySerializer::setFields(const SerializableObject& object, QVariantMap& dictionary,
                                   const QStringList& excludedFields, bool urlEncode) const
{
    // Exclusions and types are looked up by key path here, while updateEntityFields looks them up
    // by JSON key; a subclass whose names differ has to answer typeForField for both. A skipped
    // null leaves whatever the dictionary already holds under that name.
    for (const QString& keyPath : serializableFields()) {
        if (excludedFields.contains(keyPath))
            continue;
        QVariant value = readField(object, keyPath);
        // A null text is null too, though a QVariant holding one is not.
        if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
            continue;
        // The order matters: a date becomes a number first, then thousandths are taken, and only a
        // value that is still text is URL-encoded.
        if (value.typeId() == QMetaType::QDateTime)
            value = secondsSince1970(value.toDateTime());
        if (typeForField(keyPath) == ThousandthsField)
            value = thousandthsOf(value);
        if (urlEncode && value.typeId() == QMetaType::QString)
            value = Utils::urlencode(value.toString());
        dictionary.insert(mappedName(keyPath), value);
    }
}

SerializableObject OVEntitySerializer::deserializeEntity(const QVariantMap& dictionary,
                                                         const QStringList& excludedFields) const
{
    SerializableObject object = createEntity();
    // An empty variant means that the kind creates no object, and it is returned unfilled.
    if (!std::holds_alternative<std::monostate>(object))
        updateEntityFields(object, dictionary, excludedFields);
    return object;
}

void OVEntitySerializer::updateEntityFields(SerializableObject& object, const QVariantMap& dictionary,
                                            const QStringList& excludedFields) const
{
    for (const QString& key : deserializableFields()) {
        if (excludedFields.contains(key))
            continue;
        QVariant value = dictionary.value(key);
        if (value.isNull())
            continue;
        switch (typeForField(key)) {
        case DateField:
            value = dateFromSeconds(value);
            break;
        case ThousandthsField:
            value = fromThousandths(value);
            break;
        case FlagField:
            // Only the integer 1 sets the flag: 1 and "1" give true, 0 and 2 give false.
            value = integerValue(value) == 1;
            break;
        default:
            break;
        }
        writeField(object, mappedName(key), value);
    }
}

qint32 OVEntitySerializer::thousandthsOf(const QVariant& number)
{
    switch (number.typeId()) {
    case QMetaType::Float:
        return thousandthsOfFloatingPoint(number.toFloat());
    case QMetaType::Double:
        return thousandthsOfFloatingPoint(number.toDouble());
    case QMetaType::QString:
        return thousandthsOfFloatingPoint(NumberParsing::leadingDouble(number.toString()));
    default: {
        const qint64 whole = integerValue(number);
        // The limit is 2147483 + 1 = 2147484. Its product with 1000 is just beyond the 32-bit
        // range, so larger numbers still saturate while the 64-bit multiplication cannot overflow.
        const qint64 limit = int32Max / 1000 + 1;
        return clampToInt32(std::clamp(whole, -limit, limit) * 1000);
    }
    }
}

double OVEntitySerializer::fromThousandths(const QVariant& thousandths)
{
    // A fraction in the input is cut off before the division, and values beyond 32 bits are
    // clamped, mirroring the range thousandthsOf can produce.
    return double(clampToInt32(integerValue(thousandths))) / 1000.0;
}

qint64 OVEntitySerializer::secondsSince1970(const QDateTime& date)
{
    // Integer division truncates toward zero, also before 1970.
    return date.toMSecsSinceEpoch() / 1000;
}

QDateTime OVEntitySerializer::dateFromSeconds(const QVariant& seconds)
{
    return QDateTime::fromSecsSinceEpoch(integerValue(seconds), Qt::UTC);
}

store::ObjectContext* OVEntitySerializer::mainContext()
{
    return OVStoreStack::shared().managedObjectContext();
}

QVariant OVEntitySerializer::readField(const SerializableObject& object, const QString& keyPath) const
{
    // Only a non-null store record is handled here; for any other kind of object the read gives an
    // invalid value, which setFields leaves out, and writeField does nothing. Subclasses for such
    // objects override both.
    if (const auto* record = std::get_if<store::ManagedObject*>(&object); record && *record)
        return (*record)->valueForKeyPath(keyPath);
    return {};
}

void OVEntitySerializer::writeField(SerializableObject& object, const QString& keyPath, const QVariant& value) const
{
    if (auto* record = std::get_if<store::ManagedObject*>(&object); record && *record)
        (*record)->setValueForKeyPath(keyPath, value);
}
