#include "model/OVFoodFormChecker.h"

#include "model/OVNutrientKeys.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

#include <cmath>
#include <limits>

namespace {

enum class Kind
{
    Text,
    Code,
    Amount,
    Number,
    Object,
    Array
};

struct Field
{
    QString key;
    Kind kind;
    bool required = false;
};

constexpr double int32Max = std::numeric_limits<qint32>::max();

bool hasKind(const QJsonValue& value, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return value.isString();
    case Kind::Code:
        return value.isDouble() && value.toDouble() == std::trunc(value.toDouble()) && value.toDouble() >= 1 &&
               value.toDouble() <= int32Max;
    case Kind::Amount:
        return value.isDouble() && value.toDouble() >= 0 && value.toDouble() <= int32Max;
    case Kind::Number:
        return value.isDouble();
    case Kind::Object:
        return value.isObject();
    case Kind::Array:
        return value.isArray();
    }
    return false;
}

// A JSON null stands for a missing field.
std::optional<QString> firstProblem(const QJsonObject& form, const QList<Field>& fields, const QString& where)
{
    for (const Field& field : fields) {
        const QJsonValue value = form.value(field.key);
        if (value.isUndefined() || value.isNull()) {
            if (field.required)
                return QStringLiteral("%1 lacks \"%2\"").arg(where, field.key);
        } else if (!hasKind(value, field.kind)) {
            return QStringLiteral("%1 has a wrong \"%2\"").arg(where, field.key);
        }
    }
    return std::nullopt;
}

const QList<Field>& foodFields()
{
    static const QList<Field> fields{{QStringLiteral("mainDescription"), Kind::Text, true},
                                     {QStringLiteral("foodCode"), Kind::Code},
                                     {QStringLiteral("defaultFoodPortionCode"), Kind::Code},
                                     {QStringLiteral("nutrientValues"), Kind::Object},
                                     {QStringLiteral("foodPortions"), Kind::Array}};
    return fields;
}

const QList<Field>& nutrientValuesFields()
{
    static const QList<Field> fields = [] {
        QList<Field> amounts;
        for (const QString& key : OVNutrientKeys::allKeys())
            amounts.append({key, Kind::Amount});
        return amounts;
    }();
    return fields;
}

const QList<Field>& portionFields()
{
    static const QList<Field> fields{{QStringLiteral("foodPortionDescription"), Kind::Text, true},
                                     {QStringLiteral("portionWeight"), Kind::Amount, true},
                                     {QStringLiteral("defaultAmount"), Kind::Amount},
                                     {QStringLiteral("sequenceNumber"), Kind::Number},
                                     {QStringLiteral("portionCode"), Kind::Code}};
    return fields;
}

} // namespace

std::optional<QString> OVFoodFormChecker::problemIn(const QJsonObject& food)
{
    if (std::optional<QString> problem = firstProblem(food, foodFields(), QStringLiteral("the food")))
        return problem;
    if (std::optional<QString> problem = firstProblem(food.value(QStringLiteral("nutrientValues")).toObject(),
                                                      nutrientValuesFields(), QStringLiteral("the nutrient values")))
        return problem;
    const QJsonArray portions = food.value(QStringLiteral("foodPortions")).toArray();
    for (qsizetype index = 0; index < portions.size(); ++index) {
        const QString where = QStringLiteral("portion %1").arg(index + 1);
        if (!portions.at(index).isObject())
            return QStringLiteral("%1 is not an object").arg(where);
        if (std::optional<QString> problem = firstProblem(portions.at(index).toObject(), portionFields(), where))
            return problem;
    }
    return std::nullopt;
}
