/*
 * Fills a store with known records and gives tests the means to build a change, run it through
 * ChangeEngine and look up the result. Records are prepared with change logging off and logging is
 * turned on again afterwards, so a test can check the log for what its own changes add. The list
 * of changed foods lives in a shared factory, so it is emptied both in the set-up and before each
 * batch.
 */
#include "ChangeEngineFixture.h"

#include "model/OVActivityType.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVUser.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "sync/ChangeEngine.h"
#include "sync/ChangeHandlerFactory.h"

void ChangeEngineFixture::SetUp()
{
    // Comes first because the lines below use the inherited m_changes and m_context.
    SyncStoreFixture::SetUp();
    m_changes->disableLogging();
    m_user = OVUser::insertNewUserIntoMOC(m_context);
    // A fixed id lets received changes name this user.
    m_user->setPrimitiveValue("id", 1);
    OVMeal::insertDefaultMeals(m_context);
    m_food = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, false);
    m_food->setFoodCode(100001);
    m_food->setMainDescription("Oat flakes");
    m_gram = m_food->addFoodPortionWithPortionDescription("g", 1, 1);
    m_cup = m_food->addFoodPortionWithPortionDescription("cup", 80, 2);
    m_type = OVActivityType::insertActivityTypeWithName("Cycling", 6.5f, 3, m_context);
    save();
    m_changes->enableLogging();
    ChangeHandlerFactory::sharedChangeHandlerFactory().clearChangedFoods();
}

// The id moves between the two type numbers when passed to Change. Empty properties are not set at
// all, so such a change keeps the ones it was constructed with.
Change ChangeEngineFixture::received(int type, int entityType, const QString& entityId, const QVariantMap& form,
                                     const QVariantMap& properties)
{
    Change change(type, entityId, entityType);
    change.setReceivedForm(form);
    if (!properties.isEmpty())
        change.setProperties(properties);
    return change;
}

void ChangeEngineFixture::apply(const QList<Change>& changes)
{
    // Foods left from an earlier batch must not be found by this one. The list is not cleared
    // between the changes of a batch, so a later change can still find a food that an earlier one
    // brought.
    ChangeHandlerFactory::sharedChangeHandlerFactory().clearChangedFoods();
    m_changes->disableLogging();
    for (const Change& change : changes)
        ChangeEngine::processChange(change);
    m_changes->enableLogging();
}

// Leaves the record unsaved, owned by m_user, on a fixed day and with an amount of 1.
OVConsumedFood* ChangeEngineFixture::addConsumedFood(const QString& id, OVFood* food, OVFoodPortion* portion,
                                                     OVMeal* meal)
{
    m_changes->disableLogging();
    auto* consumed = static_cast<OVConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
    consumed->setConsumedFoodId(id);
    consumed->setFood(food);
    consumed->setSelectedFoodPortion(portion);
    consumed->setMeal(meal);
    consumed->setUser(m_user);
    consumed->setConsumedOnDay("2026-12-01");
    consumed->setConsumedAmount(1);
    m_changes->enableLogging();
    return consumed;
}

// Give it a number no other meal has, or meal() finds two records and returns null.
OVMeal* ChangeEngineFixture::addCustomMeal(qint64 sequenceNumber)
{
    m_changes->disableLogging();
    OVMeal* meal = OVMeal::addMealWithName("Brunch", sequenceNumber, m_context);
    meal->setIsCustom(true);
    m_changes->enableLogging();
    return meal;
}

store::ManagedObject* ChangeEngineFixture::findOne(const QString& entityName, const QString& key, const QVariant& value)
{
    store::FetchRequest request(entityName);
    request.predicate = store::Predicate::format("%K = %@", {key, value});
    const auto records = m_context->execute(request);
    // A failed fetch, no match and several matches all give null; use countOf to tell none from
    // many. The size is read only when the fetch gave a result.
    return records && records->size() == 1 ? records->first() : nullptr;
}

OVUser* ChangeEngineFixture::user(qint64 id)
{
    // find casts without checking, so the entity name and the record type have to belong together.
    return find<OVUser>(OVUser::entityName, "id", id);
}

OVMeal* ChangeEngineFixture::meal(qint64 sequenceNumber)
{
    return find<OVMeal>(OVMeal::entityName, "sequenceNumber", sequenceNumber);
}

OVFood* ChangeEngineFixture::food(qint64 foodCode)
{
    return find<OVFood>(OVFood::entityName, "foodCode", foodCode);
}
