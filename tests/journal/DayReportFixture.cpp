/*
 * Builds a complete model around a temporary store for each test and offers helpers that add foods
 * and consumed foods to it. Setup installs the store stack, the changes manager and the user
 * manager as process-wide instances, one upon the other, and teardown takes them away in reverse.
 * The helpers work on the shared object context and save after each addition, so code under test
 * can fetch the records at once.
 */
#include "DayReportFixture.h"

#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVMeal.h"
#include "model/OVNutrientCatalogue.h"
#include "model/OVNutrientValues.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"

void DayReportFixture::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    // Redirects the standard defaults before the model is created, so that neither reads nor
    // writes touch the real settings of whoever runs the tests.
    UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
    m_stack = std::make_unique<OVStoreStack>(OVStoreStack::Configuration{.applicationSupportRoot = m_root.path()});
    OVStoreStack::setShared(m_stack.get());
    m_context = m_stack->managedObjectContext();
    m_changes = std::make_unique<OVChangesManager>(m_context, m_stack->applicationSupportFolder());
    OVChangesManager::install(m_changes.get());
    // The report changes nothing; the fixture's records need no change log.
    m_changes->disableLogging();

    OVNutrientCatalogue::insertNutrientDescriptions(m_context);
    OVMeal::insertDefaultMeals(m_context);
    const std::pair<const char*, const char*> startHours[] = {
        {"Breakfast", "07:00"}, {"Lunch", "12:00"}, {"Dinner", "18:00"}, {"Snacks", "15:00"}};
    // The names must match those of the default meals just inserted, because meal() returns null
    // for an unknown name.
    for (const auto& [name, hour] : startHours)
        meal(name)->setStartHour(QString::fromLatin1(hour));
    OVUserManager::insertAdministrator(m_context);
    save();
    m_users = std::make_unique<OVUserManager>(m_context);
    OVUserManager::install(m_users.get());
}

// Each shared pointer is cleared before its object is destroyed, so it never dangles. The stack
// goes last, because the changes manager and the user manager were built on its context.
void DayReportFixture::TearDown()
{
    OVUserManager::install(nullptr);
    m_users.reset();
    OVChangesManager::install(nullptr);
    m_changes.reset();
    OVStoreStack::setShared(nullptr);
    m_stack.reset();
}

OVFood* DayReportFixture::makeFood(const QString& name, const QMap<QString, float>& valuesPer100g,
                                   const QString& portionName, float portionGrams)
{
    OVFood* food = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, false);
    // The running number gives each food of a test its own code.
    food->setFoodCode(m_nextFoodCode++);
    food->setMainDescription(name);
    for (auto value = valuesPer100g.cbegin(); value != valuesPer100g.cend(); ++value)
        food->nutrientValues()->setNutrientValue(value.key(), value.value());
    food->addFoodPortionWithPortionDescription(portionName, portionGrams, 10);
    save();
    return food;
}

OVConsumedFood* DayReportFixture::consume(OVFood* food, const QString& mealName, float amount, qint64 sequenceNumber,
                                          const QDate& day, OVUser* user)
{
    auto* consumedFood = static_cast<OVConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
    consumedFood->setFood(food);
    // Takes the first portion, the one makeFood() added; value(0) yields null instead of failing
    // for a food without portions.
    consumedFood->setSelectedFoodPortion(food->orderedFoodPortions().value(0));
    consumedFood->setConsumedAmount(amount);
    consumedFood->setSequenceNumber(sequenceNumber);
    // A null day, the default argument, means m_day. Noon matches selectedDate().
    consumedFood->setConsumedOnDay(OVConsumedFood::dayIdFromDate(QDateTime(day.isNull() ? m_day : day, QTime(12, 0))));
    consumedFood->setMeal(meal(mealName));
    consumedFood->setUser(user ? user : currentUser());
    save();
    return consumedFood;
}

// Returns null both when the fetch fails and when no meal has that name.
OVMeal* DayReportFixture::meal(const QString& name) const
{
    store::FetchRequest request(OVMeal::entityName);
    request.predicate = store::Predicate::format("name = %@", {name});
    const auto meals = m_context->execute(request);
    return meals && !meals->isEmpty() ? static_cast<OVMeal*>(meals->first()) : nullptr;
}

void DayReportFixture::save()
{
    Error error;
    // A fatal assertion returns from save() only: the test is marked as failed, but makeFood() or
    // consume() goes on and still returns its object.
    ASSERT_TRUE(m_context->save(&error)) << error.description().toStdString();
}
