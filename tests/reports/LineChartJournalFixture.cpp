/*
 * Builds a journal in a temporary folder and fills it with food, activity and weight entries for
 * the chart tests. SetUp replaces process-wide state, namely the locale, the standard defaults
 * file, the first weekday, the shared store stack and the user manager, and TearDown takes down
 * the stack and the manager and resets the locale and the weekday. The helpers insert objects into
 * the stack's one context, and a test calls save() once its entries are in.
 */
#include "LineChartJournalFixture.h"

#include "model/OVActivity.h"
#include "model/OVBodyData.h"
#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVFoodPortion.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVNutrientValues.h"
#include "model/OVSharedCalendar.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"

#include <QLocale>

void LineChartJournalFixture::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
    // Read before it is changed, so that TearDown can put it back.
    m_previousFirstWeekday = OVCalendar().firstWeekday();
    OVCalendar().setFirstWeekday(2);
    m_stack = std::make_unique<OVStoreStack>(OVStoreStack::Configuration{.applicationSupportRoot = m_root.path()});
    OVStoreStack::setShared(m_stack.get());
    store::ObjectContext* context = m_stack->managedObjectContext();
    m_user = OVUserManager::insertAdministrator(context);
    // Needs m_user, and so comes after the administrator is inserted.
    setEnergyGoal(2000);
    m_userManager = std::make_unique<OVUserManager>(context);
    OVUserManager::install(m_userManager.get());
    m_userManager->setCurrentUser(m_user);
    // 1 kcal a gram, in portions of 1 g.
    m_food = OVFood::insertCustomFoodIntoManagedObjectContext(context, false);
    m_food->nutrientValues()->setNutrientValue(QStringLiteral("energy"), 100);
    m_portion = m_food->addFoodPortionWithPortionDescription(QStringLiteral("gram"), 1, 1);
    save();
}

// The installed pointers don't own their objects, so each is cleared before its object is
// destroyed. The user manager works on the stack's context and therefore goes before the stack.
void LineChartJournalFixture::TearDown()
{
    OVUserManager::install(nullptr);
    m_userManager.reset();
    OVStoreStack::setShared(nullptr);
    m_stack.reset();
    OVCalendar().setFirstWeekday(m_previousFirstWeekday);
    QLocale::setDefault(QLocale::c());
}

// Text in another format gives an invalid QDateTime, not an error.
QDateTime LineChartJournalFixture::at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

void LineChartJournalFixture::eat(const char* day, float kcal)
{
    auto* consumedFood =
        static_cast<OVConsumedFood*>(m_stack->managedObjectContext()->insertObject(OVConsumedFood::entityName));
    consumedFood->setConsumedOnDay(QString::fromLatin1(day));
    consumedFood->setUser(m_user);
    consumedFood->setFood(m_food);
    consumedFood->setSelectedFoodPortion(m_portion);
    // With portions of 1 g at 1 kcal each, the amount equals the energy: 2000 portions are 2000
    // kcal.
    consumedFood->setConsumedAmount(kcal);
}

void LineChartJournalFixture::beActive(const char* day, float kcal)
{
    Error error;
    // A failed ASSERT leaves only this helper, and the test itself runs on with the failure
    // recorded.
    ASSERT_NE(OVActivity::insertActivity(nullptr, -1, m_user, kcal, QString::fromLatin1(day),
                                         m_stack->managedObjectContext(), &error),
              nullptr)
        << error.description().toStdString();
}

// The sequence number tells apart several entries of one day, as with 0 and 1 on the same date.
void LineChartJournalFixture::weigh(const char* day, int sequenceNumber, float kilograms)
{
    OVBodyData* bodyData = OVBodyData::insertNewBodyDataIntoMOC(m_stack->managedObjectContext(), m_user);
    bodyData->setConsumedOnDay(QString::fromLatin1(day));
    bodyData->setSequenceNumber(sequenceNumber);
    bodyData->setWeight(kilograms);
}

// No value stores a null variant, which clears the goal, while 0 is stored as a number.
void LineChartJournalFixture::setWeightGoal(std::optional<double> kilograms)
{
    m_user->setPrimitiveValue("weightGoal", kilograms ? QVariant(*kilograms) : QVariant());
}

// Replaces the goal: the old one is deleted first, so the user never has two. No value only
// deletes it.
void LineChartJournalFixture::setEnergyGoal(std::optional<double> kcal)
{
    // Without a nutrient catalogue the user gets the energy goal here.
    store::ObjectContext* context = m_stack->managedObjectContext();
    if (OVNutrientUserGoals* goal = m_user->energyGoal())
        context->deleteObject(goal);
    if (!kcal)
        return;
    store::ManagedObject* goal = context->insertObject(OVNutrientUserGoals::entityName);
    goal->setPrimitiveValue("nutrientKey", QStringLiteral("energy"));
    goal->setPrimitiveValue("goalValue", *kcal);
    // The variant is made with the base pointer type, since QVariant keeps the exact type it is
    // given.
    goal->setPrimitiveValue("user", QVariant::fromValue<store::ManagedObject*>(m_user));
}

void LineChartJournalFixture::showPounds(bool pounds)
{
    UserDefaults::standardUserDefaults().setValue(OVUser::weightUnitKey, pounds ? 1 : 0);
}

void LineChartJournalFixture::save()
{
    ASSERT_TRUE(m_stack->managedObjectContext()->save());
}
