/*
 * Validates the JSON types and ranges of a change log entry field by field and returns a text for
 * the first problem found. Nothing is converted or looked up, so an accepted entry may still name
 * an unknown entity type or record.
 */
#include "model/OVChangeFormCheck.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// Integers a JSON number holds exactly.
constexpr double largestExactInteger = 9007199254740992.0;

bool isInteger(const QJsonValue& value, double lowest, double highest)
{
    // A text such as "7" and a missing field both fail here; 7.6 fails below because its floor is
    // 7.
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && std::floor(number) == number && number >= lowest && number <= highest;
}

bool isIdentifier(const QJsonValue& value)
{
    // Texts pass whatever they contain. Numbers are limited because doubles beyond 2^53 skip
    // integers, so different ids could merge.
    return value.isString() || isInteger(value, -largestExactInteger, largestExactInteger);
}

} // namespace

QString OVChangeFormCheck::problemOf(const QJsonObject& form)
{
    if (!isInteger(form.value(QLatin1String("type")), 0, 2))
        return QStringLiteral("\"type\" is not 0, 1 or 2");
    // The upper bound keeps the code within the range of int.
    if (!isInteger(form.value(QLatin1String("entityType")), 1, std::numeric_limits<int>::max()))
        return QStringLiteral("\"entityType\" is not an entity type code");
    if (!isIdentifier(form.value(QLatin1String("entityId"))))
        return QStringLiteral("\"entityId\" is neither a text nor a whole number");
    const QJsonValue changeId = form.value(QLatin1String("changeId"));
    // The change id is optional: absent and null are both accepted.
    if (!changeId.isString() && !changeId.isNull() && !changeId.isUndefined())
        return QStringLiteral("\"changeId\" is not a text");
    const QJsonValue properties = form.value(QLatin1String("properties"));
    if (properties.isNull() || properties.isUndefined())
        return {};
    if (!properties.isObject())
        return QStringLiteral("\"properties\" is not an object");
    const QJsonValue foodCode = properties.toObject().value(QLatin1String("foodCode"));
    // Unlike "changeId", a food code that is present but null is refused; it may only be absent.
    if (!foodCode.isUndefined() && !isIdentifier(foodCode))
        return QStringLiteral("\"foodCode\" is neither a text nor a whole number");
    return {};
}
