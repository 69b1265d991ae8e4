/*
 * Does the work that depends on the entity type once a received update has been applied to the
 * fields. It gets only the change, not the record, so a food or a consumed food is loaded again
 * from the store, which also finds one that was built a moment before.
 */
#include "sync/EntityUpdatedChangeHelper.h"

#include "fooddatabases/FoodDescriptionLocalizationManager.h"
#include "model/Change.h"
#include "model/OVAccountPreference.h"
#include "model/OVConsumedFood.h"
#include "model/OVEntityTypeMapper.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "sync/ChangeHandler.h"
#include "sync/ReceivedChangeLookup.h"

namespace {

using enum OVEntityTypeMapper::EntityTypeCode;

// Null when nothing is found, when the entity is not a store record and when the record has
// another class, so callers need a single check.
template <typename Record> Record* loadRecord(const Change& change)
{
    const SerializableObject entity = ChangeHandler::loadEntity(change);
    auto* const* record = std::get_if<store::ManagedObject*>(&entity);
    return record ? dynamic_cast<Record*>(*record) : nullptr;
}

} // namespace

void EntityUpdatedChangeHelper::handleChange(const Change& change) const
{
    switch (change.entityType().value_or(0)) {
    case PreferenceType:
        OVAccountPreference::applyPreference(ChangeHandler::formOf(change));
        break;
    case FoodType:
        if (OVFood* food = loadRecord<OVFood>(change))
            FoodDescriptionLocalizationManager::getInstance().translateFood(food);
        break;
    case ConsumedFoodType:
        setPortionAndMeal(change);
        break;
    default:
        break;
    }
}

// Portion and meal are set independently of each other: a lookup that finds nothing leaves the
// present value in place. The portion is searched among those of the consumed food's own food, so
// that food must already be set.
void EntityUpdatedChangeHelper::setPortionAndMeal(const Change& change)
{
    OVConsumedFood* consumedFood = loadRecord<OVConsumedFood>(change);
    if (!consumedFood)
        return;
    const QVariantMap form = ChangeHandler::formOf(change);
    if (OVFoodPortion* portion = ReceivedChangeLookup::lastPortionWithCode(
            consumedFood->food(),
            ReceivedChangeLookup::integerOf(form.value(QStringLiteral("selectedFoodPortionCode")))))
        consumedFood->setSelectedFoodPortion(portion);
    if (OVMeal* meal = ReceivedChangeLookup::mealWithSequenceNumber(
            ReceivedChangeLookup::integerOf(form.value(QStringLiteral("mealSequenceNumber")))))
        consumedFood->setMeal(meal);
}
