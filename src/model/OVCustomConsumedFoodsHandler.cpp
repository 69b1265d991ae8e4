/*
 * Moves consumed foods from an old store into a new one in three passes, split by their food: own
 * foods, database foods and no food at all. Own foods are copied with their parts, while database
 * foods are looked up in the new store. Each pass hands its records to carryConsumedFood(), which
 * copies the record and links it to the new store's food, meal, portion and user. The new context
 * is saved once, after all passes have succeeded.
 */
#include "model/OVCustomConsumedFoodsHandler.h"

#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodDatabase.h"
#include "model/OVMigrationRecords.h"
#include "model/OVSynchronizableManagedObject.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ObjectContext.h"

namespace {

const QString foodKey = QStringLiteral("food");
const QString sequenceNumberKey = QStringLiteral("sequenceNumber");

// Copies one to-one part of a food and links the copy to the new food. It goes one level deep:
// relations of the part itself are not followed. Without an old part the relation is left
// untouched and the result is null.
store::ManagedObject* copyOwnedPart(const store::ManagedObject* oldFood, store::ManagedObject* newFood,
                                    const QString& key, store::ObjectContext* newContext)
{
    const store::ManagedObject* oldPart = oldFood->object(key);
    if (!oldPart)
        return nullptr;
    store::ManagedObject* newPart = OVMigrationRecords::insertCopy(oldPart, newContext);
    newFood->setObject(key, newPart);
    return newPart;
}

void copyPortions(const store::ManagedObject* oldFood, store::ManagedObject* newFood, store::ObjectContext* newContext)
{
    for (const store::ManagedObject* oldPortion : oldFood->objects(QStringLiteral("foodPortions"))) {
        store::ManagedObject* newPortion = OVMigrationRecords::insertCopy(oldPortion, newContext);
        // Each portion gets its own copy of its description, even if several old portions pointed
        // to the same one.
        if (const store::ManagedObject* oldDescription = oldPortion->object(QStringLiteral("foodPortionDescription")))
            newPortion->setObject(QStringLiteral("foodPortionDescription"),
                                  OVMigrationRecords::insertCopy(oldDescription, newContext));
        // The link is set from the portion's side, as it is for the additional descriptions.
        newPortion->setObject(foodKey, newFood);
    }
}

} // namespace

bool OVCustomConsumedFoodsHandler::handleMigration(store::ObjectContext* oldContext, store::ObjectContext* newContext)
{
    // Evaluation stops at the first pass that fails, and the method returns before saving, so a
    // partial import is not written by this handler.
    if (!importCustomFoodsAndMainFoodDescriptions(oldContext, newContext) ||
        !importConsumedDefaultFoods(oldContext, newContext) || !importConsumedFoodsWithoutFood(oldContext, newContext))
        return false;
    return OVMigrationRecords::save(newContext);
}

// Own foods are those up to 100000, as everywhere else in the application, so a food with that very code is
// carried over too.
bool OVCustomConsumedFoodsHandler::importCustomFoodsAndMainFoodDescriptions(store::ObjectContext* oldContext,
                                                                            store::ObjectContext* newContext)
{
    const auto oldFoods = OVMigrationRecords::fetch(oldContext, OVFood::entityName, QStringLiteral("foodCode <= %@"),
                                                    {OVFood::highestCustomFoodCode});
    // A failed fetch gives no list and ends the migration. An empty list is a success with nothing
    // to copy.
    if (!oldFoods)
        return false;
    // Looked up once before the loop, because all the copied foods are attached to this one
    // database, whichever they belonged to before.
    store::ManagedObject* customFoods =
        OVMigrationRecords::findFirst(newContext, OVFoodDatabase::entityName, QStringLiteral("identifier"), 0);
    for (const store::ManagedObject* oldFood : *oldFoods) {
        store::ManagedObject* newFood = OVMigrationRecords::insertCopy(oldFood, newContext);
        copyOwnedPart(oldFood, newFood, QStringLiteral("mainFoodDescription"), newContext);
        copyOwnedPart(oldFood, newFood, QStringLiteral("nutrientValues"), newContext);
        newFood->setObject(QStringLiteral("foodDatabase"), customFoods);
        for (const store::ManagedObject* oldLine : oldFood->objects(QStringLiteral("additionalFoodDescriptions")))
            OVMigrationRecords::insertCopy(oldLine, newContext)->setObject(foodKey, newFood);
        // Must come before the consumed foods are carried: carryConsumedFood() looks for the
        // selected portion among the new food's portions.
        copyPortions(oldFood, newFood, newContext);

        // Consumed foods are fetched per food while its copy is at hand, so they are linked to it
        // directly and need no search by code.
        const auto oldConsumedFoods =
            OVMigrationRecords::fetch(oldContext, OVConsumedFood::entityName, QStringLiteral("food = %@"),
                                      {QVariant::fromValue(const_cast<store::ManagedObject*>(oldFood))});
        if (!oldConsumedFoods)
            return false;
        for (const store::ManagedObject* oldConsumedFood : *oldConsumedFoods)
            carryConsumedFood(oldConsumedFood, newFood, newContext);
    }
    return true;
}

bool OVCustomConsumedFoodsHandler::importConsumedDefaultFoods(store::ObjectContext* oldContext,
                                                              store::ObjectContext* newContext)
{
    // The counterpart of the "<=" in the pass for own foods: with the limit at 100000, code 100000
    // is handled there and 100001 here. The two conditions must change together, or records would
    // be carried twice or left behind.
    const auto oldConsumedFoods = OVMigrationRecords::fetch(
        oldContext, OVConsumedFood::entityName, QStringLiteral("food.foodCode > %@"), {OVFood::highestCustomFoodCode});
    if (!oldConsumedFoods)
        return false;
    for (const store::ManagedObject* oldConsumedFood : *oldConsumedFoods) {
        // Used without a null check, because the fetch condition reads the code through this very
        // relation.
        const store::ManagedObject* oldFood = oldConsumedFood->object(foodKey);
        // Database foods are not copied. The name is handed over with the code, since brand foods
        // are matched by name.
        store::ManagedObject* newFood = OVMigrationRecords::findFoodWithCode(
            oldFood->value(QStringLiteral("foodCode")), newContext,
            oldFood->valueForKeyPath(QStringLiteral("mainFoodDescription.mainFoodDescription")).toString());
        carryConsumedFood(oldConsumedFood, newFood, newContext);
    }
    return true;
}

// A consumed food whose food is gone still holds its day, meal and amount: it is kept as it is.
bool OVCustomConsumedFoodsHandler::importConsumedFoodsWithoutFood(store::ObjectContext* oldContext,
                                                                  store::ObjectContext* newContext)
{
    const auto oldConsumedFoods =
        OVMigrationRecords::fetch(oldContext, OVConsumedFood::entityName, QStringLiteral("food = NIL"));
    if (!oldConsumedFoods)
        return false;
    // Null stands for the missing food; the day, amount and other links are still carried over.
    for (const store::ManagedObject* oldConsumedFood : *oldConsumedFoods)
        carryConsumedFood(oldConsumedFood, nullptr, newContext);
    return true;
}

// Relations cannot point into the old store, so each one is set again to a record of the new
// context. newFood may be null.
void OVCustomConsumedFoodsHandler::carryConsumedFood(const store::ManagedObject* oldConsumedFood,
                                                     store::ManagedObject* newFood, store::ObjectContext* newContext)
{
    store::ManagedObject* newConsumedFood =
        OVMigrationRecords::insertCopy(oldConsumedFood, newContext, {OVSynchronizableManagedObject::orvellaIdKey});
    // Set by key, so the reference count step of OVConsumedFood::setFood() does not run here.
    newConsumedFood->setObject(foodKey, newFood);
    // Meals are matched by sequence number, not copied: a record from old meal 3 goes to the new
    // store's meal 3. A record without a meal skips the search.
    if (const store::ManagedObject* oldMeal = oldConsumedFood->object(QStringLiteral("meal")))
        newConsumedFood->setObject(QStringLiteral("meal"), OVMigrationRecords::findMealWithSequenceNo(
                                                               oldMeal->value(sequenceNumberKey), newContext));
    // A portion's sequence number is looked up within the new food. That food can be null while
    // the old record still has a portion, so the lookup has to cope with null.
    if (const store::ManagedObject* oldPortion = oldConsumedFood->object(QStringLiteral("selectedFoodPortion")))
        newConsumedFood->setObject(
            QStringLiteral("selectedFoodPortion"),
            OVMigrationRecords::findFoodPortionforFood(newFood, oldPortion->value(sequenceNumberKey)));
    newConsumedFood->setObject(QStringLiteral("user"),
                               OVMigrationRecords::counterpartUser(oldConsumedFood, newContext));
}
