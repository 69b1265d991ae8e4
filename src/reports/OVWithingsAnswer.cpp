/*
 * Parses a reply into a JSON object once and reads typed values out of it on demand. fromBody is
 * the one step that reports an error; the readers after it treat absent or wrongly typed fields as
 * missing and drop unusable list entries, so one bad entry does not spoil the rest. Whole numbers
 * go through integerOf, which accepts them as JSON numbers or as text.
 */
#include "reports/OVWithingsAnswer.h"

#include "platform/foundation/StringTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace {

const QString bodyKey = QStringLiteral("body");

// The largest magnitude a double holds with every integer below it exact.
constexpr double exactIntegerLimit = 9007199254740992.0;

// Types other than these three give nothing, which makes measureGroups pass over the measure.
std::optional<QString> kindOfMeasureType(qint64 type)
{
    switch (type) {
    case 1:
        return OVWithingsAnswer::weightKey;
    case 5:
        return OVWithingsAnswer::leanMassKey;
    case 8:
        return OVWithingsAnswer::fatKey;
    default:
        return std::nullopt;
    }
}

std::optional<double> quantityOf(const QJsonObject& measure)
{
    const QJsonValue value = measure.value(QStringLiteral("value"));
    const QJsonValue unit = measure.value(QStringLiteral("unit"));
    if (!value.isDouble() || !unit.isDouble())
        return std::nullopt;
    // The unit is a power of ten: a value of 72500 with unit -3 is 72.5. A large exponent can
    // overflow to infinity, which the check below rejects.
    const double quantity = value.toDouble() * std::pow(10.0, unit.toDouble());
    // The import keeps measures as floats: a quantity beyond them is no measure of a body.
    return std::isfinite(quantity) && std::fabs(quantity) <= std::numeric_limits<float>::max()
               ? std::optional<double>(quantity)
               : std::nullopt;
}

} // namespace

OVWithingsAnswer::OVWithingsAnswer(QJsonObject object)
    : m_object(std::move(object))
{}

std::optional<OVWithingsAnswer> OVWithingsAnswer::fromBody(const QByteArray& body, Error* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Covers two cases: text that is no JSON leaves a null document, and valid JSON such as an
    // array is no object. Since the parser reports no error for the second, it needs a reason of
    // its own.
    if (!document.isObject()) {
        if (error) {
            const QString reason = parseError.error == QJsonParseError::NoError
                                       ? QStringLiteral("the answer is no JSON object")
                                       : parseError.errorString();
            *error = Error(errorDomain, unreadableAnswerCode,
                           StringTable::localizedString(QStringLiteral("OV_Withings_AnswerNotReadable")),
                           {{QStringLiteral("reason"), reason}});
        }
        return std::nullopt;
    }
    return OVWithingsAnswer(document.object());
}

// Text may have spaces around it, so " 42 " gives 42. The number 12.0 gives 12, while 12.5 gives
// nothing.
std::optional<qint64> OVWithingsAnswer::integerOf(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested before the cast, because converting a double outside the range of qint64
    // is undefined behaviour.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > exactIntegerLimit)
        return std::nullopt;
    return static_cast<qint64>(number);
}

// Whole numbers are brought to one spelling, so 0, 0.0 and "0" all return "0" and callers can
// compare text. Other text is returned unchanged, other numbers with 17 significant digits, enough
// to tell any two doubles apart. A missing status gives a null string.
QString OVWithingsAnswer::status() const
{
    const QJsonValue value = m_object.value(QStringLiteral("status"));
    if (const std::optional<qint64> number = integerOf(value))
        return QString::number(*number);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return {};
}

QJsonObject OVWithingsAnswer::body() const
{
    // A missing or wrongly typed body becomes an empty object, so the readers built on it find no
    // fields instead of failing.
    return m_object.value(bodyKey).toObject();
}

QString OVWithingsAnswer::challenge() const
{
    const QJsonValue once = body().value(QStringLiteral("once"));
    return once.isString() ? once.toString() : QString();
}

QList<OVWithingsAnswer::Person> OVWithingsAnswer::persons() const
{
    QList<Person> persons;
    for (const QJsonValue& entry : body().value(QStringLiteral("users")).toArray()) {
        const QJsonObject person = entry.toObject();
        const std::optional<qint64> id = integerOf(person.value(QStringLiteral("id")));
        const QJsonValue publicKey = person.value(QStringLiteral("publickey"));
        // The id and the public key are required, and an entry lacking either is dropped. Missing
        // names are tolerated and leave just the space between them.
        if (!id || !publicKey.isString())
            continue;
        const QString name = person.value(QStringLiteral("firstname")).toString() + QLatin1Char(' ') +
                             person.value(QStringLiteral("lastname")).toString();
        const std::optional<qint64> isPublic = integerOf(person.value(QStringLiteral("ispublic")));
        // A missing or unreadable flag counts as 0, not public.
        persons.append({{name, *id, publicKey.toString()}, isPublic.value_or(0) != 0});
    }
    return persons;
}

std::optional<qint64> OVWithingsAnswer::updateTime() const
{
    return integerOf(body().value(QStringLiteral("updatetime")));
}

QList<OVWithingsAnswer::MeasureGroup> OVWithingsAnswer::measureGroups() const
{
    QList<MeasureGroup> groups;
    for (const QJsonValue& entry : body().value(QStringLiteral("measuregrps")).toArray()) {
        const QJsonObject group = entry.toObject();
        const std::optional<qint64> date = integerOf(group.value(QStringLiteral("date")));
        if (!date)
            continue;
        // The date is in seconds since 1970 UTC. One outside the range of QDateTime is invalid,
        // and its group is dropped below.
        MeasureGroup measured{QDateTime::fromSecsSinceEpoch(*date), {}};
        if (!measured.date.isValid())
            continue;
        for (const QJsonValue& measureEntry : group.value(QStringLiteral("measures")).toArray()) {
            const QJsonObject measure = measureEntry.toObject();
            const std::optional<qint64> type = integerOf(measure.value(QStringLiteral("type")));
            const std::optional<QString> kind = type ? kindOfMeasureType(*type) : std::nullopt;
            const std::optional<double> quantity = quantityOf(measure);
            // quantityOf has already limited the quantity to the range of a float, so the cast
            // cannot overflow.
            if (kind && quantity)
                measured.values.insert(*kind, static_cast<float>(*quantity));
        }
        // A dated group is kept even when none of its measures was usable; its values are then
        // empty, and callers have to expect that.
        groups.append(measured);
    }
    return groups;
}
