#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Checks a food's JSON form that comes from outside (a food file) before anything of it reaches the store: every
// field that is read must have its type and lie in its range, and the required ones must be there. Keys that are
// not read are not looked at.
//   food:       "mainDescription" name (required), "foodCode" and "defaultFoodPortionCode" codes,
//               "nutrientValues" an object, "foodPortions" an array of objects
//   values:     every nutrient key an amount
//   portion:    "foodPortionDescription" name and "portionWeight" amount (both required), "defaultAmount" amount,
//               "sequenceNumber" number, "portionCode" code
// A code is a whole number from 1 to 2^31 - 1; an amount (thousandths) a number from 0 to 2^31 - 1; a name a text
// of valid UTF-16 without NUL characters and of at most maximumNameLength characters.
class OVFoodFormChecker
{
public:
    static constexpr qsizetype maximumNameLength = 4000;

    struct Problem
    {
        enum class Kind
        {
            Malformed,
            NameTooLong
        };
        Kind kind;
        // Names the key (never a value: the log must not show journal contents).
        QString reason;
    };

    // What is wrong with the form; nothing when it is fine.
    static std::optional<Problem> problemIn(const QJsonObject& food);
};
