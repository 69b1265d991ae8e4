#pragma once

#include "platform/foundation/Error.h"

#include <optional>

class OVMeal;

namespace store {
class ObjectContext;
}

// Deleting one of the user's own meals, with its consumed foods or after moving them to another meal. Only the
// meal's deletion goes to the change log: other installations delete the meal's consumed foods with it.
class OVMealDeletion
{
public:
    // The number of consumed foods of the meal, of every user; nullopt with `error` set when the count fails.
    static std::optional<int> countConsumedFoods(OVMeal* meal, store::ObjectContext* context, Error* error);
    // Removes the meal's colour from the user defaults, records the meal as deleted and deletes it.
    static void deleteMeal(OVMeal* meal, store::ObjectContext* context);
    // Deletes the meal's consumed foods (each food is used once less), then the meal. Nothing is deleted when
    // the consumed foods cannot be fetched.
    static bool deleteMealAndConsumedFoods(OVMeal* meal, store::ObjectContext* context, Error* error);
    // Moves the meal's consumed foods to `target` (each move recorded as an update), then deletes the meal.
    // Nothing changes when the consumed foods cannot be fetched.
    static bool moveConsumedFoodsAndDeleteMeal(OVMeal* meal, OVMeal* target, store::ObjectContext* context,
                                               Error* error);
};
