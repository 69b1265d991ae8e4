/*
 * Sorts a received deletion by what loadEntity finds: nothing is logged and dropped, a store
 * record is deleted in the way its class needs, and any other kind of entity goes to the follow-up
 * helper for deletions. Records that refer to the deleted one are found by a query comparing
 * against it, so they are fetched and removed while it still exists. All fetches and deletions use
 * the one context that ReceivedChangeLookup gives.
 */
#include "sync/EntityDeletedChangeHandler.h"

#include "model/Change.h"
#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVUser.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "sync/ChangeHelper.h"
#include "sync/ChangeHelperFactory.h"
#include "sync/ReceivedChangeLookup.h"

namespace {

constexpr qint64 firstUserId = 1;

// Detaches the activity from its user and its type before deleting it. Used for a single received
// activity and for every activity of a deleted type.
void deleteActivity(OVActivity* activity)
{
    activity->setUser(nullptr);
    activity->setActivityType(nullptr);
    ReceivedChangeLookup::context()->deleteObject(activity);
}

} // namespace

void EntityDeletedChangeHandler::handleChange(const Change& change) const
{
    const SerializableObject entity = loadEntity(change);
    if (std::holds_alternative<std::monostate>(entity)) {
        Log::info(lcSync, QStringLiteral("The entity for Change: <%1> was not found").arg(change.description()));
        return;
    }
    // The variant holds a pointer, so get_if yields a pointer to that pointer; it is null when
    // another alternative is held.
    if (auto* const* record = std::get_if<store::ManagedObject*>(&entity)) {
        deleteRecord(*record);
        return;
    }
    // Only an entity that is neither absent nor a store record gets here. getHelper gives null for
    // a type it does not know, hence the check.
    if (const std::unique_ptr<ChangeHelper> helper =
            ChangeHelperFactory::sharedChangeHelperFactory().getHelper(Change::Deleted))
        helper->handleChange(change);
}

bool EntityDeletedChangeHandler::canHandleChangeType(int type) const
{
    return type == Change::Deleted;
}

// The class of the record picks the branch; a record of a class not named in the chain is left in
// the store.
void EntityDeletedChangeHandler::deleteRecord(store::ManagedObject* record)
{
    store::ObjectContext* context = ReceivedChangeLookup::context();
    if (auto* food = dynamic_cast<OVFood*>(record)) {
        OVFood::deleteFood(food, context);
    } else if (auto* user = dynamic_cast<OVUser*>(record)) {
        if (user->userId() != firstUserId)
            OVUser::deleteUser(user, context);
    } else if (auto* type = dynamic_cast<OVActivityType*>(record)) {
        deleteActivityType(type);
    } else if (auto* meal = dynamic_cast<OVMeal*>(record)) {
        deleteMeal(meal);
    } else if (auto* consumedFood = dynamic_cast<OVConsumedFood*>(record)) {
        consumedFood->setUser(nullptr);
        // The food is reached through the consumed food, so its reference count is lowered before
        // that record is deleted. Without a food there is no count to lower.
        if (OVFood* consumed = consumedFood->food())
            consumed->decrementReferenceCount();
        context->deleteObject(consumedFood);
    } else if (auto* portion = dynamic_cast<OVFoodPortion*>(record)) {
        // Consumed foods that selected this portion go first, while the query can still match them
        // against it.
        if (const auto selecting =
                dependants(OVConsumedFood::entityName, QStringLiteral("selectedFoodPortion"), portion))
            for (store::ManagedObject* selected : *selecting)
                context->deleteObject(selected);
        if (OVFood* food = portion->food())
            food->removeObject(QStringLiteral("foodPortions"), portion);
        context->deleteObject(portion);
    } else if (auto* activity = dynamic_cast<OVActivity*>(record)) {
        deleteActivity(activity);
    }
}

void EntityDeletedChangeHandler::deleteActivityType(OVActivityType* type)
{
    const auto activities = dependants(OVActivity::entityName, QStringLiteral("activityType"), type);
    // No value means the fetch failed, and then both the type and its activities stay. An empty
    // list is different: the type has no activities and is deleted.
    if (!activities)
        return;
    // The cast holds because the fetch asked for OVActivity records only.
    for (store::ManagedObject* activity : *activities)
        deleteActivity(static_cast<OVActivity*>(activity));
    OVActivityType::deleteActivityType(type, ReceivedChangeLookup::context());
}

void EntityDeletedChangeHandler::deleteMeal(OVMeal* meal)
{
    if (!meal->isCustom())
        return;
    store::ObjectContext* context = ReceivedChangeLookup::context();
    if (const auto consumedFoods = dependants(OVConsumedFood::entityName, QStringLiteral("meal"), meal)) {
        for (store::ManagedObject* consumedFood : *consumedFoods) {
            static_cast<OVConsumedFood*>(consumedFood)->setUser(nullptr);
            context->deleteObject(consumedFood);
        }
    }
    // The key of the stored colour is asked from the meal, so this has to come before the meal is
    // deleted.
    UserDefaults::standardUserDefaults().removeObjectForKey(meal->colorDefaultsKey());
    OVMeal::deletedCustomMeal(meal, context);
}

std::optional<QList<store::ManagedObject*>>
EntityDeletedChangeHandler::dependants(const QString& entityName, const QString& key, store::ManagedObject* record)
{
    store::FetchRequest request(entityName);
    // %K takes the key as a property name and %@ the record as a value: the key "meal" selects the
    // records whose meal is this one.
    request.predicate =
        store::Predicate::format(QStringLiteral("%K = %@"), {key, QVariant::fromValue<store::ManagedObject*>(record)});
    Error error;
    std::optional<QList<store::ManagedObject*>> records = ReceivedChangeLookup::context()->execute(request, &error);
    if (!records)
        Log::warning(
            lcSync,
            QStringLiteral("could not fetch the %1 records to delete: %2").arg(entityName, error.description()));
    return records;
}
