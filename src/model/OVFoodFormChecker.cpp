/*
 * Walks a parsed JSON food against small tables of expected keys, kinds and required flags, and
 * stops at the first mismatch. problemIn takes the food's own fields first, then the nutrient
 * values, then the portions in array order, so the later steps can convert to object or array
 * knowing that a value which is present has that type. firstProblem does the comparison for all
 * three tables, and hasKind decides whether a single value fits.
 */
#include "model/OVFoodFormChecker.h"

#include "model/OVNutrientKeys.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

#include <cmath>
#include <limits>

namespace {

// Name, Code and Amount also restrict the content; Number, Object and Array test the JSON type
// alone. The length of a name is left to firstProblem, which reports it as a problem of its own
// kind.
enum class Kind
{
    Name,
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

// A double holds this bound exactly, so comparing against it involves no rounding.
constexpr double int32Max = std::numeric_limits<qint32>::max();

bool hasKind(const QJsonValue& value, Kind kind)
{
    switch (kind) {
    case Kind::Name: {
        // A value that is not a string converts to an empty text, so isString() has to decide.
        const QString text = value.toString();
        return value.isString() && !text.contains(QChar::Null) && QStringView(text).isValidUtf16();
    }
    case Kind::Code:
        // 12.0 passes; 12.5 differs from its truncation 12, and 0 and 2147483648 fall outside the
        // range.
        return value.isDouble() && value.toDouble() == std::trunc(value.toDouble()) && value.toDouble() >= 1 &&
               value.toDouble() <= int32Max;
    case Kind::Amount:
        // Fractions are allowed here, unlike in a code: 0.5 passes, -1 does not.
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

using Problem = OVFoodFormChecker::Problem;

Problem malformed(const QString& reason)
{
    return {Problem::Kind::Malformed, reason};
}

// A JSON null stands for a missing field.
std::optional<Problem> firstProblem(const QJsonObject& form, const QList<Field>& fields, const QString& where)
{
    // The order of the table decides which of several problems is reported.
    for (const Field& field : fields) {
        const QJsonValue value = form.value(field.key);
        if (value.isUndefined() || value.isNull()) {
            if (field.required)
                return malformed(QStringLiteral("%1 lacks \"%2\"").arg(where, field.key));
        } else if (!hasKind(value, field.kind)) {
            return malformed(QStringLiteral("%1 has a wrong \"%2\"").arg(where, field.key));
        } else if (field.kind == Kind::Name && value.toString().size() > OVFoodFormChecker::maximumNameLength) {
            // size() counts UTF-16 units, so a character outside the basic plane counts as two.
            return Problem{Problem::Kind::NameTooLong, QStringLiteral("%1 has a \"%2\" longer than %3 characters")
                                                           .arg(where, field.key)
                                                           .arg(OVFoodFormChecker::maximumNameLength)};
        }
    }
    return std::nullopt;
}

const QList<Field>& foodFields()
{
    static const QList<Field> fields{{QStringLiteral("mainDescription"), Kind::Name, true},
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
        // The required flag keeps its default of false, so a form may leave out any nutrient.
        for (const QString& key : OVNutrientKeys::allKeys())
            amounts.append({key, Kind::Amount});
        return amounts;
    }();
    return fields;
}

const QList<Field>& portionFields()
{
    static const QList<Field> fields{{QStringLiteral("foodPortionDescription"), Kind::Name, true},
                                     {QStringLiteral("portionWeight"), Kind::Amount, true},
                                     {QStringLiteral("defaultAmount"), Kind::Amount},
                                     {QStringLiteral("sequenceNumber"), Kind::Number},
                                     {QStringLiteral("portionCode"), Kind::Code}};
    return fields;
}

} // namespace

std::optional<Problem> OVFoodFormChecker::problemIn(const QJsonObject& food)
{
    if (std::optional<Problem> problem = firstProblem(food, foodFields(), QStringLiteral("the food")))
        return problem;
    // Absent or null values arrive here as an empty object, which passes because no nutrient is
    // required. Absent portions likewise give an empty array and no loop.
    if (std::optional<Problem> problem = firstProblem(food.value(QStringLiteral("nutrientValues")).toObject(),
                                                      nutrientValuesFields(), QStringLiteral("the nutrient values")))
        return problem;
    const QJsonArray portions = food.value(QStringLiteral("foodPortions")).toArray();
    for (qsizetype index = 0; index < portions.size(); ++index) {
        const QString where = QStringLiteral("portion %1").arg(index + 1);
        // Must come before toObject(), which would turn a number or text into an empty object and
        // so report a missing description instead.
        if (!portions.at(index).isObject())
            return malformed(QStringLiteral("%1 is not an object").arg(where));
        if (std::optional<Problem> problem = firstProblem(portions.at(index).toObject(), portionFields(), where))
            return problem;
    }
    return std::nullopt;
}
