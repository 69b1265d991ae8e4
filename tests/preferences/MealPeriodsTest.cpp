/*
 * Checks two rules for the daily periods of meals: whether a new period clashes with an existing
 * one, and whether a meal may be added below a given row. Both kinds of case share one table and
 * one test, which picks the function by the sign of the row. Periods may touch but not overlap.
 */
#include "preferences/OVMealPeriods.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Periods = QList<OVMealPeriods::Period>;

const Periods twoMeals{{QStringLiteral("07:00"), QStringLiteral("09:00")},
                       {QStringLiteral("12:00"), QStringLiteral("14:00")}};
// Leaves no room below the first meal, which ends when the second starts, nor below the last one,
// which ends at 23:59.
const Periods adjoining{{QStringLiteral("07:00"), QStringLiteral("09:00")},
                        {QStringLiteral("09:00"), QStringLiteral("14:00")},
                        {QStringLiteral("18:00"), QStringLiteral("23:59")}};

// Either a new period checked against the meals (row < 0), or a row below which a meal would be added.
struct PeriodCase
{
    const char* name;
    Periods meals;
    const char* start = "";
    const char* end = "";
    int row = -1;
    // Index of the meal that clashes, or -1 for none. Compared only when row is negative.
    int expectedClash = -1;
    // Compared only when row is 0 or more.
    bool expectedInsertAllowed = true;
};

void PrintTo(const PeriodCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class MealPeriodsTest : public testing::TestWithParam<PeriodCase>
{};

TEST_P(MealPeriodsTest, FollowTheTable)
{
    const PeriodCase& testCase = GetParam();
    if (testCase.row < 0) {
        EXPECT_EQ(OVMealPeriods::clashingPeriod(testCase.meals, QString::fromLatin1(testCase.start),
                                                QString::fromLatin1(testCase.end)),
                  testCase.expectedClash);
    } else {
        EXPECT_EQ(OVMealPeriods::isInsertingAfterAllowed(testCase.meals, testCase.row), testCase.expectedInsertAllowed);
    }
}

// 08:30 to 10:00 starts inside 07:00 to 09:00 and gives 0, while 09:00 to 12:00 only touches both
// meals and gives -1. 05:00 to 20:00 has neither end inside a meal but covers both, and the first
// one is reported. For adding, twoMeals has a gap from 09:00 to 12:00 below row 0, and below row 1
// the time from 14:00 to the end of the day. A row outside the list is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, MealPeriodsTest,
    testing::Values(
        PeriodCase{"GapBetweenMealsFits", twoMeals, "09:00", "12:00"},
        PeriodCase{"StartInsideFirstClashesWithFirst", twoMeals, "08:30", "10:00", -1, 0},
        PeriodCase{"EndInsideSecondClashesWithSecond", twoMeals, "10:00", "12:30", -1, 1},
        PeriodCase{"AfterLastMealFits", twoMeals, "14:00", "20:00"},
        PeriodCase{"StartInsideLastClashesWithLast", twoMeals, "13:00", "20:00", -1, 1},
        PeriodCase{"BeforeFirstMealFits", twoMeals, "05:00", "07:00"},
        PeriodCase{"EndAfterFirstStartClashesWithFirst", twoMeals, "05:00", "08:00", -1, 0},
        PeriodCase{"CoveringEverythingClashesWithFirst", twoMeals, "05:00", "20:00", -1, 0},
        PeriodCase{"NoOtherMealFits", {}, "05:00", "20:00"},
        PeriodCase{
            "OneOtherMealStartInside", {{QStringLiteral("07:00"), QStringLiteral("09:00")}}, "08:00", "10:00", -1, 0},
        PeriodCase{"InsertBelowMealWithGap", twoMeals, "", "", 0, -1, true},
        PeriodCase{"InsertBelowMealEndingAtNextStart", adjoining, "", "", 0, -1, false},
        PeriodCase{"InsertBelowLastMealBeforeMidnight", twoMeals, "", "", 1, -1, true},
        PeriodCase{"InsertBelowLastMealEndingAt2359", adjoining, "", "", 2, -1, false},
        PeriodCase{"InsertBelowRowOutsideList", twoMeals, "", "", 5, -1, true}),
    [](const testing::TestParamInfo<PeriodCase>& info) { return info.param.name; });

} // namespace
