/*
 * Tests how OVDateStepping moves the selected date forward or back by one unit of the current
 * mode. One table goes the whole way, from mode, period index and direction to date components and
 * on to the resulting date. A second table checks the components alone, including that a step back
 * is the exact negative of a step forward.
 */
#include "journal/OVDateStepping.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Direction = OVDateStepping::Direction;

constexpr int diet = OVDateStepping::DietMode;
constexpr int report = OVDateStepping::ReportMode;
constexpr int weightReport = OVDateStepping::WeightReportMode;

// Every date carries the same time, so an expected date also demands that stepping leaves the time
// of day alone.
QDateTime at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(9, 30, 15));
}

// Both period indexes are passed in each case, but only the one belonging to the mode may count;
// diet mode uses neither.
struct StepCase
{
    const char* name;
    int mode;
    int reportModeIndex;
    int weightReportModeIndex;
    Direction direction;
    QDateTime from;
    QDateTime expected;
};

// Declared in the namespace of StepCase so that GoogleTest finds it by argument-dependent lookup
// and prints the case name.
void PrintTo(const StepCase& step, std::ostream* os)
{
    *os << step.name;
}

class DateSteppingTest : public testing::TestWithParam<StepCase>
{};

TEST_P(DateSteppingTest, StepsTheSelectedDateByTheUnitOfTheModeAndItsPeriod)
{
    const StepCase& step = GetParam();
    const OVDateStepping::DateComponents components =
        OVDateStepping::componentsForStep(step.mode, step.reportModeIndex, step.weightReportModeIndex, step.direction);
    EXPECT_EQ(OVDateStepping::dateByAddingComponents(components, step.from), step.expected);
}

// The two period indexes are offset by one: in a report 0 is a day, 1 a week, 2 four weeks and 3 a
// year, while a weight report starts with the week at 0 and has the year at 2. The first case
// passes 3 and 2, a year in either report, and still moves one day because the mode is diet. Four
// weeks are 28 days, not a month: 15 February 2012 leads to 14 March. A year from 29 February
// falls back to the 28th.
INSTANTIATE_TEST_SUITE_P(
    Steps, DateSteppingTest,
    testing::Values(
        StepCase{"DietNextIntoLeapDay", diet, 3, 2, Direction::Next, at(2012, 2, 28), at(2012, 2, 29)},
        StepCase{"DietNextOutOfLeapDay", diet, 0, 0, Direction::Next, at(2012, 2, 29), at(2012, 3, 1)},
        StepCase{"DietPreviousIntoLeapDay", diet, 0, 0, Direction::Previous, at(2012, 3, 1), at(2012, 2, 29)},
        StepCase{"DietNextOverTheYearsEnd", diet, 0, 0, Direction::Next, at(2010, 12, 31), at(2011, 1, 1)},
        StepCase{"DietPreviousOverTheYearsEnd", diet, 0, 0, Direction::Previous, at(2011, 1, 1), at(2010, 12, 31)},
        StepCase{"ReportDayNext", report, 0, 2, Direction::Next, at(2010, 3, 17), at(2010, 3, 18)},
        StepCase{"ReportWeekNextOverLeapDay", report, 1, 0, Direction::Next, at(2012, 2, 25), at(2012, 3, 3)},
        StepCase{"ReportWeekPreviousOverTheYearsEnd", report, 1, 0, Direction::Previous, at(2011, 1, 3),
                 at(2010, 12, 27)},
        StepCase{"ReportFourWeeksNext", report, 2, 0, Direction::Next, at(2012, 2, 15), at(2012, 3, 14)},
        StepCase{"ReportFourWeeksPrevious", report, 2, 0, Direction::Previous, at(2011, 1, 20), at(2010, 12, 23)},
        StepCase{"ReportYearNextFromLeapDay", report, 3, 0, Direction::Next, at(2012, 2, 29), at(2013, 2, 28)},
        StepCase{"ReportYearPreviousFromLeapDay", report, 3, 0, Direction::Previous, at(2012, 2, 29), at(2011, 2, 28)},
        StepCase{"ReportYearNextOnTheYearsEnd", report, 3, 0, Direction::Next, at(2010, 12, 31), at(2011, 12, 31)},
        StepCase{"ReportUnknownPeriodStepsADay", report, 7, 0, Direction::Next, at(2010, 12, 31), at(2011, 1, 1)},
        StepCase{"WeightWeekNextOverTheYearsEnd", weightReport, 3, 0, Direction::Next, at(2010, 12, 29),
                 at(2011, 1, 5)},
        StepCase{"WeightFourWeeksPrevious", weightReport, 0, 1, Direction::Previous, at(2011, 1, 10), at(2010, 12, 13)},
        StepCase{"WeightYearNextFromLeapDay", weightReport, 0, 2, Direction::Next, at(2012, 2, 29), at(2013, 2, 28)},
        StepCase{"OtherModeStaysOnTheDate", 3, 1, 1, Direction::Next, at(2010, 3, 17), at(2010, 3, 17)}));

// Only the forward components are listed; the test derives the expected backward ones from them.
struct ComponentCase
{
    const char* name;
    int periodMode;
    OVDateStepping::DateComponents next;
};

void PrintTo(const ComponentCase& component, std::ostream* os)
{
    *os << component.name;
}

class DateComponentTest : public testing::TestWithParam<ComponentCase>
{};

TEST_P(DateComponentTest, SetsOneComponentForwardAndTheSameBack)
{
    const ComponentCase& component = GetParam();
    // Each direction starts from fresh components, so nothing set by the forward call can carry
    // over into the backward one.
    OVDateStepping::DateComponents next;
    OVDateStepping::setNextDateComponent(next, component.periodMode);
    EXPECT_EQ(next, component.next);
    OVDateStepping::DateComponents previous;
    OVDateStepping::setPreviousDateComponent(previous, component.periodMode);
    // Negating each field covers the unset ones too, since minus zero is zero for integers: four
    // weeks forward must give week -4 with day and year at 0.
    EXPECT_EQ(previous, (OVDateStepping::DateComponents{
                            .day = -component.next.day, .week = -component.next.week, .year = -component.next.year}));
}

// A period mode outside 1 to 3 falls back to one day, shown here for 0 and -1.
INSTANTIATE_TEST_SUITE_P(Components, DateComponentTest,
                         testing::Values(ComponentCase{"Week", 1, {.week = 1}},
                                         ComponentCase{"FourWeeks", 2, {.week = 4}},
                                         ComponentCase{"Year", 3, {.year = 1}}, ComponentCase{"Day", 0, {.day = 1}},
                                         ComponentCase{"Negative", -1, {.day = 1}}));

} // namespace
