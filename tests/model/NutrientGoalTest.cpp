/*
 * Checks how a nutrient row reports the daily goal of the current user and the share of it that
 * was eaten. The fixture stores two users with different energy and protein goals and selects the
 * first. Rows are looked up by key in the shared context, and a goal read or set through a row
 * belongs to whichever user m_users has selected at that moment, so the tests can switch users
 * while holding the same rows.
 */
#include "UserStoreFixture.h"

#include "model/OVNutrientDescription.h"
#include "model/OVNutrientUserGoals.h"
#include "model/OVUser.h"
#include "support/QtPrinters.h"

#include <cmath>

#include <ostream>

namespace {

OVNutrientDescription* row(store::ObjectContext* context, const QString& key)
{
    return OVNutrientDescription::findNutrientDescriptionWithKey(key, context);
}

class NutrientGoalTest : public UserStoreFixture
{
protected:
    // The two users get different numbers for each nutrient, so a goal taken from the wrong user
    // shows up as a wrong value.
    void SetUp() override
    {
        UserStoreFixture::SetUp();
        m_first = insertBareUser(1);
        insertGoal(m_first, "energy", 2000);
        insertGoal(m_first, "protein", 50);
        m_second = insertBareUser(2);
        insertGoal(m_second, "energy", 1800);
        insertGoal(m_second, "protein", 70);
        save();
        m_users->setCurrentUser(m_first);
    }

    OVUser* m_first = nullptr;
    OVUser* m_second = nullptr;
};

// The fraction is a percentage, not a ratio: 900 of 2000 is 45. Without a usable goal it is -1 and
// the text is "~", which keeps that case apart from a real "0 %".
struct FractionCase
{
    const char* name;
    float displayValue;
    float goal;
    double fraction;
    const char* text;

    friend void PrintTo(const FractionCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class NutrientGoalFractionTest : public NutrientGoalTest, public testing::WithParamInterface<FractionCase>
{};

TEST_P(NutrientGoalFractionTest, ShareOfTheGoalAndItsText)
{
    OVNutrientDescription* energy = row(m_context, "energy");
    energy->setDisplayValue(GetParam().displayValue);
    energy->setDailyIntakeGoal(GetParam().goal);
    EXPECT_DOUBLE_EQ(energy->dailyIntakeGoalFraction(), GetParam().fraction);
    EXPECT_EQ(energy->dailyIntakeGoalFractionString(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(energy->value("dailyIntakeGoalFractionString").toString(), QString::fromUtf8(GetParam().text));
}

// The text cuts the fraction off: 2999 of 2000 is 149.95 and reads "149 %". Negative input counts
// as zero, so a goal of -100 ends at -1 like a missing goal, while an amount of -50 gives 0.
INSTANTIATE_TEST_SUITE_P(Fractions, NutrientGoalFractionTest,
                         testing::Values(FractionCase{"NineHundredOfTwoThousand", 900, 2000, 45, "45 %"},
                                         FractionCase{"RoundedDown", 2999, 2000, 149.95, "149 %"},
                                         FractionCase{"OneThird", 1, 3, 100.0 * double(1.0f) / double(3.0f), "33 %"},
                                         FractionCase{"NothingEaten", 0, 2000, 0, "0 %"},
                                         FractionCase{"ZeroGoal", 900, 0, -1, "~"},
                                         FractionCase{"NegativeGoalBecomesZero", 900, -100, -1, "~"},
                                         FractionCase{"NegativeValueBecomesZero", -50, 2000, 0, "0 %"}),
                         [](const testing::TestParamInfo<FractionCase>& info) { return info.param.name; });

TEST_F(NutrientGoalTest, GoalsFollowTheCurrentUserAndEditsStayWithIt)
{
    OVNutrientDescription* energy = row(m_context, "energy");
    OVNutrientDescription* protein = row(m_context, "protein");
    EXPECT_FLOAT_EQ(energy->dailyIntakeGoal(), 2000);
    EXPECT_FLOAT_EQ(protein->dailyIntakeGoal(), 50);

    // The rows are not fetched again: the same objects must answer for the new user.
    m_users->setCurrentUser(m_second);
    EXPECT_FLOAT_EQ(energy->dailyIntakeGoal(), 1800);
    EXPECT_FLOAT_EQ(protein->value("dailyIntakeGoal").toFloat(), 70);

    protein->setValue("dailyIntakeGoal", 85.5f);
    EXPECT_DOUBLE_EQ(protein->findGoalForUser(m_second)->goalValue(), 85.5);
    EXPECT_DOUBLE_EQ(protein->findGoalForUser(m_first)->goalValue(), 50);
    // Still two goals each, so the edit changed the existing goal and did not add another.
    EXPECT_EQ(m_first->goals().size(), 2);
    EXPECT_EQ(m_second->goals().size(), 2);
}

TEST_F(NutrientGoalTest, MissingGoalIsMadeOnFirstUse)
{
    m_users->setCurrentUser(insertBareUser(3));
    OVNutrientDescription* energy = row(m_context, "energy");
    OVNutrientDescription* water = row(m_context, "water");
    // Reading is enough to create the goal, here with 2000 for energy and 0 for water.
    EXPECT_FLOAT_EQ(energy->dailyIntakeGoal(), 2000);
    EXPECT_FLOAT_EQ(water->dailyIntakeGoal(), 0);
    EXPECT_EQ(water->dailyIntakeGoalFractionString(), "~");
    OVUser* third = m_users->currentUser();
    ASSERT_EQ(third->goals().size(), 2);
    EXPECT_EQ(energy->userGoal(), energy->findGoalForUser(third));
    EXPECT_EQ(third->goals().size(), 2) << "a second look finds the goal made by the first";
}

TEST_F(NutrientGoalTest, OnlyTheEnergyGoalRecordsAnUpdateOfItsUser)
{
    row(m_context, "protein")->setDailyIntakeGoal(60);
    EXPECT_EQ(pendingChanges(), QStringList());
    // The recorded change names the user, not the goal object that was edited.
    row(m_context, "energy")->setDailyIntakeGoal(2200);
    EXPECT_EQ(pendingChanges(), QStringList({"1/1/1"}));
    EXPECT_EQ(m_changes->changes().first()->record(), m_first);
}

TEST_F(NutrientGoalTest, GoalFindsItsCatalogueRow)
{
    OVNutrientUserGoals* goal = m_first->energyGoal();
    ASSERT_NE(goal, nullptr);
    // Compares pointers: both routes must reach the same object in the context.
    EXPECT_EQ(goal->nutrientDescription(), row(m_context, "energy"));
    EXPECT_EQ(goal->nutrientDescription()->unit(), "kcal");
}

} // namespace
