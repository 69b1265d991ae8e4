/*
 * Deletes a meal together with its consumed foods, or after handing them to another meal. Both
 * ways fetch the consumed foods before changing anything, so a failed fetch returns false with the
 * store untouched, and both end in deleteMeal. The changes are made in the given context, and no
 * method here saves it.
 */
#include "preferences/OVMealDeletion.h"

#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

namespace {

store::FetchRequest consumedFoodsOf(OVMeal* meal)
{
    store::FetchRequest request(OVConsumedFood::entityName);
    request.predicate =
        store::Predicate::format(QStringLiteral("meal = %@"), {QVariant::fromValue<store::ManagedObject*>(meal)});
    return request;
}

// Keeps a failed fetch (nullopt) apart from a meal without consumed foods (an empty list): the
// first stops the deletion, the second lets it go on.
std::optional<QList<OVConsumedFood*>> fetchConsumedFoods(OVMeal* meal, store::ObjectContext* context, Error* error)
{
    const std::optional<QList<store::ManagedObject*>> records = context->execute(consumedFoodsOf(meal), error);
    if (!records)
        return std::nullopt;
    return store::recordsAs<OVConsumedFood>(*records);
}

} // namespace

std::optional<int> OVMealDeletion::countConsumedFoods(OVMeal* meal, store::ObjectContext* context, Error* error)
{
    return context->count(consumedFoodsOf(meal), error);
}

// The defaults key is asked from the meal, so the colour goes first, while the meal still exists.
void OVMealDeletion::deleteMeal(OVMeal* meal, store::ObjectContext* context)
{
    UserDefaults::standardUserDefaults().removeObjectForKey(meal->colorDefaultsKey());
    OVMeal::deletedCustomMeal(meal, context);
}

bool OVMealDeletion::deleteMealAndConsumedFoods(OVMeal* meal, store::ObjectContext* context, Error* error)
{
    const std::optional<QList<OVConsumedFood*>> consumedFoods = fetchConsumedFoods(meal, context, error);
    if (!consumedFoods)
        return false;
    // The food's count goes down while the record can still name its food; a record without a food
    // is just deleted.
    for (OVConsumedFood* consumedFood : *consumedFoods) {
        consumedFood->setUser(nullptr);
        if (OVFood* food = consumedFood->food())
            food->decrementReferenceCount();
        context->deleteObject(consumedFood);
    }
    deleteMeal(meal, context);
    return true;
}

bool OVMealDeletion::moveConsumedFoodsAndDeleteMeal(OVMeal* meal, OVMeal* target, store::ObjectContext* context,
                                                    Error* error)
{
    const std::optional<QList<OVConsumedFood*>> consumedFoods = fetchConsumedFoods(meal, context, error);
    if (!consumedFoods)
        return false;
    for (OVConsumedFood* consumedFood : *consumedFoods)
        consumedFood->setMeal(target);
    deleteMeal(meal, context);
    return true;
}
