/*
 * Checks the average energy burned per day, and the credit left of a daily goal, against a real
 * store in a temporary directory. The average divides the burned sum by the number of distinct
 * days with food or activity, so the records include repeated days, days with only one kind of
 * entry and a second user. The credit is plain arithmetic and is tested without the store.
 */
#include "model/OVActivity.h"
#include "model/OVConsumedFood.h"
#include "model/OVStoreStack.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/Predicate.h"
#include "reports/OVActivitiesAnalyzer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A store with two users: the first ate on 1, 2 and 4 March, was active on 2 (300 kcal, in two entries) and 3 March
// (150 kcal); the second was active on 2 March (900 kcal).
class ActivitiesAnalyzerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        UserDefaults::setStandardUserDefaultsFile(m_root.filePath("defaults.conf"));
        m_stack = std::make_unique<OVStoreStack>(OVStoreStack::Configuration{.applicationSupportRoot = m_root.path()});
        // The calls under test receive no context, so the stack is published as the shared one.
        OVStoreStack::setShared(m_stack.get());
        store::ObjectContext* context = m_stack->managedObjectContext();
        m_user = OVUserManager::insertAdministrator(context);
        m_otherUser = OVUser::insertNewUserIntoMOC(context);
        // 2 March appears twice, so counting food records instead of distinct days would give a
        // different average.
        for (const char* day : {"2024-03-01", "2024-03-02", "2024-03-02", "2024-03-04"})
            eat(m_user, day);
        beActive(m_user, "2024-03-02", 100);
        beActive(m_user, "2024-03-02", 200);
        beActive(m_user, "2024-03-03", 150);
        beActive(m_otherUser, "2024-03-02", 900);
        ASSERT_TRUE(context->save());
    }

    // The shared pointer is cleared before the stack is destroyed, so it never dangles. The
    // temporary directory is declared before the stack and therefore outlives it.
    void TearDown() override
    {
        OVStoreStack::setShared(nullptr);
        m_stack.reset();
    }

    void eat(OVUser* user, const char* day)
    {
        auto* consumedFood =
            static_cast<OVConsumedFood*>(m_stack->managedObjectContext()->insertObject(OVConsumedFood::entityName));
        consumedFood->setConsumedOnDay(day);
        consumedFood->setUser(user);
    }

    void beActive(OVUser* user, const char* day, float burned)
    {
        Error error;
        ASSERT_NE(OVActivity::insertActivity(nullptr, -1, user, burned, day, m_stack->managedObjectContext(), &error),
                  nullptr)
            << error.description().toStdString();
    }

    // Both bounds are inclusive. Days are compared as year-month-day text, whose alphabetical
    // order is also date order. The user is wrapped as a base class pointer because QVariant keeps
    // the exact type it was given.
    float burnedPerDay(const QString& from, const QString& to) const
    {
        return OVActivitiesAnalyzer::burnedDeduzovoAverageForPredicate(
            store::Predicate::format("(consumedOnDay >= %@) && (consumedOnDay <= %@) && (user = %@)",
                                     {from, to, QVariant::fromValue<store::ManagedObject*>(m_user)}));
    }

    QTemporaryDir m_root;
    std::unique_ptr<OVStoreStack> m_stack;
    OVUser* m_user = nullptr;
    OVUser* m_otherUser = nullptr;
};

TEST_F(ActivitiesAnalyzerTest, BurnedEnergyIsSharedByEveryDayWithFoodOrActivity)
{
    EXPECT_FLOAT_EQ(burnedPerDay("2024-03-02", "2024-03-02"), 300) << "one day, two activities";
    EXPECT_FLOAT_EQ(burnedPerDay("2024-03-01", "2024-03-01"), 0) << "food without activity";
    EXPECT_FLOAT_EQ(burnedPerDay("2024-03-03", "2024-03-03"), 150) << "activity without food";
    // The sum is 100 + 200 + 150 = 450 over 1, 2, 3 and 4 March, giving 112.5. The other user's
    // 900 must stay out.
    EXPECT_FLOAT_EQ(burnedPerDay("2024-03-01", "2024-03-07"), 450.0f / 4) << "four days have food or activity";
    EXPECT_FLOAT_EQ(burnedPerDay("2024-04-01", "2024-04-30"), 0) << "no day at all divides by nothing";
}

// The arguments are eaten, burned and goal: 2000 - (2150 - 500) = 350. The result is not limited,
// so it may exceed the goal (2300) or fall below zero (-1000).
TEST(ActivitiesAnalyzerCreditTest, IsTheGoalLessWhatWasEatenBeyondWhatWasBurned)
{
    EXPECT_FLOAT_EQ(OVActivitiesAnalyzer::getDeduzovoCredit(2150, 500, 2000), 350);
    EXPECT_FLOAT_EQ(OVActivitiesAnalyzer::getDeduzovoCredit(0, 300, 2000), 2300);
    EXPECT_FLOAT_EQ(OVActivitiesAnalyzer::getDeduzovoCredit(3000, 0, 2000), -1000);
}

} // namespace
