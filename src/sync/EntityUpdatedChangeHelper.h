#pragma once

#include "sync/ChangeHelper.h"

// After a received update: a preference is applied to the user defaults, a food is translated into the language
// chosen for the food names, a consumed food gets the selected portion and the meal the form names. (A user's energy
// goal is read by the user's form itself, and a food's default portion is always its first portion in sequence order.)
class EntityUpdatedChangeHelper : public ChangeHelper
{
public:
    void handleChange(const Change& change) const override;

private:
    static void setPortionAndMeal(const Change& change);
};
