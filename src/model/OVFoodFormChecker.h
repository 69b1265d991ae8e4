#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Checks a food's JSON form that comes from outside (a food file) before anything of it reaches the store: every
// field that is read must have its type and lie in its range, and the required ones must be there. Keys that are
// not read are not looked at.
//   food:       "mainDescription" text (required), "foodCode" and "defaultFoodPortionCode" codes,
//               "nutrientValues" an object, "foodPortions" an array of objects
//   values:     every nutrient key an amount
//   portion:    "foodPortionDescription" text and "portionWeight" amount (both required), "defaultAmount" amount,
//               "sequenceNumber" number, "portionCode" code
// A code is a whole number from 1 to 2^31 - 1; an amount (thousandths) a number from 0 to 2^31 - 1.
class OVFoodFormChecker
{
public:
    // What is wrong with the form, naming the key (never a value: the log must not show journal contents);
    // nothing when the form is fine.
    static std::optional<QString> problemIn(const QJsonObject& food);
};
