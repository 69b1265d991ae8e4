/*
 * Decides between updating a twin and building a record, then builds by entity type. Users,
 * activity types, meals and foods are deserialized whole from their forms; portions, consumed
 * foods, activities and body data are tied to other records found through ids in the change. Those
 * other records must therefore be applied earlier, which the pull order of OVChangesSynchronizer
 * sees to. insertRecord is also called directly by EntityUpdatedChangeHandler for an update whose
 * record is missing.
 */
#include "sync/NewEntityChangeHandler.h"

#include "model/Change.h"
#include "model/OVAccountPreference.h"
#include "model/OVActivity.h"
#include "model/OVActivityType.h"
#include "model/OVBodyData.h"
#include "model/OVConsumedFood.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVFoodPortionSerializer.h"
#include "model/OVMeal.h"
#include "model/OVNutrientValues.h"
#include "model/OVSerializationManager.h"
#include "model/OVUser.h"
#include "platform/store/ObjectContext.h"
#include "sync/ChangeHandlerFactory.h"
#include "sync/EntityUpdatedChangeHandler.h"
#include "sync/ReceivedChangeLookup.h"

namespace {

using enum OVEntityTypeMapper::EntityTypeCode;

// A key that the form lacks yields an invalid QVariant, which is handed to integerOf like any
// other value.
std::optional<qint64> integerField(const QVariantMap& form, const QString& key)
{
    return ReceivedChangeLookup::integerOf(form.value(key));
}

} // namespace

void NewEntityChangeHandler::handleChange(const Change& change) const
{
    // Nutrient values and preferences are never built on their own, so they have no twin to update.
    const QString entityName = entityNameOf(change);
    if (entityName == OVNutrientValues::entityName || entityName == OVAccountPreference::entityName) {
        insertRecord(change);
        return;
    }
    // Any record found here counts as the twin and is overwritten. A local new record that merely
    // shares the id must have been renumbered before, as OVChangesSynchronizer does before it
    // processes a new change.
    const SerializableObject existing = findEntity(change);
    if (auto* const* record = std::get_if<store::ManagedObject*>(&existing))
        EntityUpdatedChangeHandler::updateRecord(*record, change);
    else
        insertRecord(change);
}

bool NewEntityChangeHandler::canHandleChangeType(int type) const
{
    return type == Change::New;
}

void NewEntityChangeHandler::insertRecord(const Change& change)
{
    switch (change.entityType().value_or(0)) {
    case UserType:
    case ActivityTypeType:
    case MealType:
    case FoodType:
        insertFromForm(change, entityNameOf(change));
        break;
    case FoodPortionType:
        insertPortion(change);
        break;
    case ConsumedFoodType:
        insertConsumedFood(change);
        break;
    case ActivityType:
        insertActivity(change);
        break;
    case BodyDataType:
        insertOrUpdateBodyData(change);
        break;
    case PreferenceType:
        OVAccountPreference::applyPreference(formOf(change));
        break;
    default:
        // Nutrient values come with their food's form.
        break;
    }
}

void NewEntityChangeHandler::insertFromForm(const Change& change, const QString& entityName)
{
    const SerializableObject built =
        OVSerializationManager::sharedSerializationManager().deserializeEntity(formOf(change), entityName);
    if (auto* const* record = std::get_if<store::ManagedObject*>(&built)) {
        // A food built here is noted for the rest of the pull, so that portions and consumed foods
        // arriving after it can find it. OVChangesSynchronizer clears that list at the start of
        // each pull.
        if (auto* food = dynamic_cast<OVFood*>(*record))
            ChangeHandlerFactory::sharedChangeHandlerFactory().addChangedFood(food);
    }
}

void NewEntityChangeHandler::insertPortion(const Change& change)
{
    // The food code is read from the properties of the change, not from its form as for a consumed
    // food. Absent properties count as an empty map.
    OVFood* food = ReceivedChangeLookup::foodWithCode(
        ReceivedChangeLookup::integerOf(change.properties().value_or(QVariantMap()).value(QStringLiteral("foodCode"))));
    if (!food)
        return;
    store::ObjectContext* context = ReceivedChangeLookup::context();
    OVFoodPortion* portion = OVFoodPortionSerializer().insertPortion(formOf(change), context, -1);
    food->addObject(QStringLiteral("foodPortions"), portion);
}

// Food, meal and portion are all looked up before anything is inserted, so a failed lookup leaves
// no half-built record in the context.
void NewEntityChangeHandler::insertConsumedFood(const Change& change)
{
    const QVariantMap form = formOf(change);
    OVFood* food = ReceivedChangeLookup::foodWithCode(integerField(form, QStringLiteral("foodCode")));
    if (!food || food->foodPortions().isEmpty())
        return;
    OVMeal* meal =
        ReceivedChangeLookup::mealWithSequenceNumber(integerField(form, QStringLiteral("mealSequenceNumber")));
    // The portion code is searched only within the food found above, so the selected portion
    // belongs to the same food as the record.
    OVFoodPortion* portion =
        ReceivedChangeLookup::lastPortionWithCode(food, integerField(form, QStringLiteral("selectedFoodPortionCode")));
    if (!meal || !portion)
        return;
    auto* consumedFood =
        static_cast<OVConsumedFood*>(ReceivedChangeLookup::context()->insertObject(OVConsumedFood::entityName));
    consumedFood->setFood(food);
    consumedFood->setSelectedFoodPortion(portion);
    consumedFood->setMeal(meal);
    consumedFood->setUser(userOf(form));
    updateFields(consumedFood, change);
}

// The type and the user are found by the ids in the form; both kinds precede activities in the
// pull order. The plain fields follow through updateFields.
void NewEntityChangeHandler::insertActivity(const Change& change)
{
    const QVariantMap form = formOf(change);
    auto* activity = static_cast<OVActivity*>(ReceivedChangeLookup::context()->insertObject(OVActivity::entityName));
    activity->setActivityType(
        ReceivedChangeLookup::activityTypeWithId(integerField(form, QStringLiteral("orvellaActivityTypeId"))));
    activity->setUser(userOf(form));
    updateFields(activity, change);
}

// Body data is matched by user, day and sequence number, so calling insertRecord directly does not
// add a second record for the same three values. A missing sequence number counts as 0.
void NewEntityChangeHandler::insertOrUpdateBodyData(const Change& change)
{
    const QVariantMap form = formOf(change);
    OVUser* user = userOf(form);
    OVBodyData* bodyData = OVBodyData::getBodyDataForUser(
        user, form.value(QStringLiteral("consumedOnDay")).toString(),
        int(integerField(form, QStringLiteral("sequenceNumber")).value_or(0)), ReceivedChangeLookup::context());
    if (!bodyData)
        bodyData = static_cast<OVBodyData*>(ReceivedChangeLookup::context()->insertObject(OVBodyData::entityName));
    // Needed for a newly inserted record, which has no user yet; for a found one it sets the same
    // user again.
    bodyData->setUser(user);
    updateFields(bodyData, change);
}

// Shared by consumed foods, activities and body data, whose forms name their user under the same
// key.
OVUser* NewEntityChangeHandler::userOf(const QVariantMap& form)
{
    return ReceivedChangeLookup::userWithId(integerField(form, QStringLiteral("orvellaUserId")));
}
