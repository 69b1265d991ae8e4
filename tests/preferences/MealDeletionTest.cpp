/*
 * Checks the two ways to delete a meal: together with its consumed foods, or after moving them to
 * another meal. The fixture gives a custom meal and lunch one use each of a visible and a hidden
 * food, so the number of consumed foods and the use counts show what a deletion did. The tests
 * work on the context of the fixture and, where they fetch meals or look at pending changes, save
 * first.
 */
#include "model/UserStoreFixture.h"

#include "model/OVConsumedFood.h"
#include "model/OVFood.h"
#include "model/OVMeal.h"
#include "model/OVUser.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectContext.h"
#include "preferences/OVMealDeletion.h"

#include <gtest/gtest.h>

namespace {

class MealDeletionTest : public UserStoreFixture
{
protected:
    void SetUp() override
    {
        UserStoreFixture::SetUp();
        OVMeal::insertDefaultMeals(m_context);
        m_user = insertBareUser(1);
        m_food = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, false);
        m_hiddenFood = OVFood::insertCustomFoodIntoManagedObjectContext(m_context, false);
        m_meal = OVMeal::insertCustomMealIntoMOC(m_context);
        m_meal->setName(QStringLiteral("Brunch"));
        m_meal->setColor({0.5F, 0.5F, 0.5F, 1});
        // Needs the default meals inserted above; without a meal of this number the pointer would
        // be null.
        m_lunch = mealNumbered(2);
        // One earlier use each, in another meal.
        addConsumedFood(m_food, m_lunch);
        addConsumedFood(m_hiddenFood, m_lunch);
        addConsumedFood(m_food, m_meal);
        addConsumedFood(m_hiddenFood, m_meal);
        // Hidden after both uses are added. The count of a hidden food is negative, so its three
        // become -3 below.
        m_hiddenFood->setHidden(true);
        save();
        ASSERT_EQ(m_food->referenceCount(), 3); // the insert counts one
        ASSERT_EQ(m_hiddenFood->referenceCount(), -3);
    }

    // Gives null when the fetch fails as well as when no meal has the number.
    OVMeal* mealNumbered(qint64 number)
    {
        store::FetchRequest request(OVMeal::entityName);
        request.predicate = store::Predicate::format(QStringLiteral("sequenceNumber = %@"), {number});
        const auto meals = m_context->execute(request);
        return meals && !meals->isEmpty() ? static_cast<OVMeal*>(meals->first()) : nullptr;
    }

    void addConsumedFood(OVFood* food, OVMeal* meal)
    {
        auto* consumedFood = static_cast<OVConsumedFood*>(m_context->insertObject(OVConsumedFood::entityName));
        consumedFood->setFood(food);
        consumedFood->setMeal(meal);
        consumedFood->setUser(m_user);
        consumedFood->setConsumedOnDay(QStringLiteral("2026-12-24"));
    }

    // -1 stands for a failed count and equals none of the numbers the tests expect.
    int consumedFoodsIn(OVMeal* meal)
    {
        Error error;
        return OVMealDeletion::countConsumedFoods(meal, m_context, &error).value_or(-1);
    }

    OVUser* m_user = nullptr;
    OVFood* m_food = nullptr;
    OVFood* m_hiddenFood = nullptr;
    OVMeal* m_meal = nullptr;
    OVMeal* m_lunch = nullptr;
};

TEST_F(MealDeletionTest, DeletingWithConsumedFoodsLowersUseCountsAndLogsOnlyTheMeal)
{
    ASSERT_EQ(consumedFoodsIn(m_meal), 2);
    // Key and number are read beforehand, because the meal must not be used once it is deleted.
    const QString colorKey = m_meal->colorDefaultsKey();
    const qint64 number = m_meal->sequenceNumber();
    Error error;
    ASSERT_TRUE(OVMealDeletion::deleteMealAndConsumedFoods(m_meal, m_context, &error));
    save();

    EXPECT_EQ(mealNumbered(number), nullptr);
    // Of the four consumed foods in the fixture, the two in the deleted meal are gone and the two
    // in lunch remain.
    EXPECT_EQ(m_context->count(store::FetchRequest(OVConsumedFood::entityName)).value_or(-1), 2);
    EXPECT_EQ(consumedFoodsIn(m_lunch), 2);
    // One use fewer moves both counts towards zero: 3 becomes 2, and -3 becomes -2 for the hidden
    // food.
    EXPECT_EQ(m_food->referenceCount(), 2);
    EXPECT_EQ(m_hiddenFood->referenceCount(), -2);
    // The color is kept in UserDefaults, outside the context, so deleting the object alone would
    // leave it behind.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(colorKey).isValid());
    const QStringList changes = pendingChanges();
    // The unsent insertion of the meal and its deletion cancel out.
    EXPECT_TRUE(changes.filter(QStringLiteral("/7/%1").arg(number)).isEmpty()) << changes.join(u' ').toStdString();
    // The consumed foods go with the meal on other installations: no deletion of their own.
    EXPECT_TRUE(changes.filter(QStringLiteral("2/14/")).isEmpty()) << changes.join(u' ').toStdString();
}

TEST_F(MealDeletionTest, UseCountsStopAtZero)
{
    // Both counts are set lower than the real number of uses. The visible food stays at 0, and the
    // hidden one stays at -1, since a zero would have no sign left.
    m_food->setValue(QStringLiteral("referenceCount"), 0);
    m_hiddenFood->setValue(QStringLiteral("referenceCount"), -1);
    Error error;
    ASSERT_TRUE(OVMealDeletion::deleteMealAndConsumedFoods(m_meal, m_context, &error));
    EXPECT_EQ(m_food->referenceCount(), 0);
    EXPECT_EQ(m_hiddenFood->referenceCount(), -1);
}

TEST_F(MealDeletionTest, MovingKeepsTheFoodsInTheChosenMeal)
{
    const qint64 number = m_meal->sequenceNumber();
    Error error;
    ASSERT_TRUE(OVMealDeletion::moveConsumedFoodsAndDeleteMeal(m_meal, m_lunch, m_context, &error));
    save();

    EXPECT_EQ(mealNumbered(number), nullptr);
    // Lunch had two and takes over two more. No use is lost, so the count of the food stays at 3
    // and the total at 4.
    EXPECT_EQ(consumedFoodsIn(m_lunch), 4);
    EXPECT_EQ(m_food->referenceCount(), 3);
    EXPECT_EQ(m_context->count(store::FetchRequest(OVConsumedFood::entityName)).value_or(-1), 4);
}

} // namespace
