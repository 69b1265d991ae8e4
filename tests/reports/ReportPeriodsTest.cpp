/*
 * Checks the date arithmetic behind the reports: the first and last day of a week, month or year,
 * the lists of dates that a report covers, and the step from one report mode to the next finer
 * one. The period cases run one function each on a fixed date, after setting the calendar's first
 * weekday, which the week functions depend on. The remaining tests call the functions directly.
 */
#include "model/OVSharedCalendar.h"
#include "platform/foundation/AssertionFailure.h"
#include "reports/OVBarChartReportHelper.h"
#include "reports/OVDeduzovoAnalyzer.h"
#include "reports/OVDeduzovoMonthAnalyzer.h"
#include "reports/OVDeduzovoYearAnalyzer.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>
#include <ostream>

namespace {

// The calendar counts weekdays from Sunday as 1, unlike Qt's QDate, where Monday is 1.
constexpr int sunday = 1;
constexpr int monday = 2;

QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

struct PeriodCase
{
    const char* name;
    std::function<QDateTime(const QDateTime&)> operation;
    int firstWeekday;
    const char* date;
    const char* expected;
};

void PrintTo(const PeriodCase& periodCase, std::ostream* out)
{
    *out << periodCase.name;
}

// The first weekday belongs to the shared calendar and outlives a test, so it is saved before each
// case and put back afterwards.
class ReportPeriodTest : public testing::TestWithParam<PeriodCase>
{
protected:
    void SetUp() override { m_previousFirstWeekday = OVCalendar().firstWeekday(); }
    void TearDown() override { OVCalendar().setFirstWeekday(m_previousFirstWeekday); }

    int m_previousFirstWeekday = 0;
};

TEST_P(ReportPeriodTest, GivesTheDayOfThePeriod)
{
    const PeriodCase& periodCase = GetParam();
    // Set before the operation runs, since the same Sunday begins one week or ends another
    // depending on it.
    OVCalendar().setFirstWeekday(periodCase.firstWeekday);
    EXPECT_EQ(periodCase.operation(at(periodCase.date)), at(periodCase.expected));
}

// 10 March 2024 is a Sunday: in a week from Monday its first day is six days back, on the 4th, and
// in a week from Sunday it is the day itself. The week functions keep the time of day, while those
// for months and years return midnight. The week of 28 February passes the leap day and ends on 2
// March.
INSTANTIATE_TEST_SUITE_P(
    Periods, ReportPeriodTest,
    testing::Values(PeriodCase{"SundayInAWeekFromMonday", &OVDeduzovoAnalyzer::firstDayOfWeekForDate, monday,
                               "2024-03-10 14:30", "2024-03-04 14:30"},
                    PeriodCase{"SundayInAWeekFromSunday", &OVDeduzovoAnalyzer::firstDayOfWeekForDate, sunday,
                               "2024-03-10 14:30", "2024-03-10 14:30"},
                    PeriodCase{"WednesdayInAWeekFromMonday", &OVDeduzovoAnalyzer::firstDayOfWeekForDate, monday,
                               "2024-03-13 09:15", "2024-03-11 09:15"},
                    PeriodCase{"LastDayOfAWeekFromMonday", &OVDeduzovoAnalyzer::lastDayOfWeekForDate, monday,
                               "2024-03-13 09:15", "2024-03-17 09:15"},
                    PeriodCase{"LastDayOfAWeekFromSundayOverAMonthEnd", &OVDeduzovoAnalyzer::lastDayOfWeekForDate,
                               sunday, "2024-02-28 23:00", "2024-03-02 23:00"},
                    PeriodCase{"FirstDayOfMonth", &OVDeduzovoAnalyzer::firstDayOfMonthForDate, monday,
                               "2024-02-14 15:00", "2024-02-01 00:00"},
                    PeriodCase{"LastDayOfALeapFebruary", &OVDeduzovoAnalyzer::lastDayOfMonthForDate, monday,
                               "2024-02-14 15:00", "2024-02-29 00:00"},
                    PeriodCase{"LastDayOfApril", &OVDeduzovoAnalyzer::lastDayOfMonthForDate, monday, "2023-04-30 23:59",
                               "2023-04-30 00:00"},
                    PeriodCase{"FirstDayOfYear", &OVDeduzovoAnalyzer::firstDayOfYearForDate, monday, "2024-07-14 15:00",
                               "2024-01-01 00:00"},
                    PeriodCase{"LastDayOfYear", &OVDeduzovoAnalyzer::lastDayOfYearForDate, monday, "2024-07-14 15:00",
                               "2024-12-31 00:00"}),
    [](const testing::TestParamInfo<PeriodCase>& info) { return std::string(info.param.name); });

// The list holds the start and one more date for each full 24 hours up to the end. From the 11th
// to the 17th at the same time that is 1 + 6 = 7, and ending 15 minutes short on the 13th it is 1
// + 1 = 2. Equal dates give one entry.
TEST(ReportPeriodSpanTest, DaysBetweenTwoDatesCountWholeDays)
{
    const QList<QDateTime> week = OVDeduzovoAnalyzer::datesFromDate(at("2024-03-11 09:15"), at("2024-03-17 09:15"));
    // Stops the test on a wrong size, because first() and last() must not be called on an empty
    // list.
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.first(), at("2024-03-11 09:15"));
    EXPECT_EQ(week.last(), at("2024-03-17 09:15"));
    EXPECT_EQ(OVDeduzovoAnalyzer::datesFromDate(at("2024-03-11 09:15"), at("2024-03-13 09:00")).size(), 2)
        << "the second day is not complete";
    EXPECT_EQ(OVDeduzovoAnalyzer::datesFromDate(at("2024-03-11 09:15"), at("2024-03-11 09:15")).size(), 1);
}

// Four dates seven days apart, oldest first, with the given date as the last. They keep its time
// of day, also across the end of February.
TEST(ReportPeriodSpanTest, FourWeeksEndAtTheDate)
{
    EXPECT_EQ(OVDeduzovoMonthAnalyzer::datesForLastFourWeeksForDate(at("2024-03-17 09:15")),
              (QList<QDateTime>{at("2024-02-25 09:15"), at("2024-03-03 09:15"), at("2024-03-10 09:15"),
                                at("2024-03-17 09:15")}));
}

TEST(ReportPeriodSpanTest, MonthsOfAYearAreTwelve)
{
    const QList<QDateTime> months =
        OVDeduzovoYearAnalyzer::datesForMonthsFromDate(at("2024-01-01 00:00"), at("2024-12-31 00:00"));
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.at(1), at("2024-02-01 00:00"));
    // The last entry is the first day of December, not the end date that was passed in.
    EXPECT_EQ(months.last(), at("2024-12-01 00:00"));
    // A span within a single month is refused with an AssertionFailure instead of giving a shorter
    // list.
    EXPECT_THROW(OVDeduzovoYearAnalyzer::datesForMonthsFromDate(at("2024-01-01 00:00"), at("2024-01-31 00:00")),
                 AssertionFailure);
}

TEST(BarChartReportHelperTest, DrillsDownToTheNextFinerPeriod)
{
    const OVBarChartReportHelper helper;
    // Each mode from 3 to 1 leads to the one below it, and 0 gives -1, as there is nothing finer.
    // Indexes outside 0 to 3, such as 7 and -1, lead to 0, so passing the -1 back in starts again
    // at mode 0.
    const std::pair<int, int> mapping[] = {{3, 2}, {2, 1}, {1, 0}, {0, -1}, {7, 0}, {-1, 0}};
    for (const auto& [index, next] : mapping)
        EXPECT_EQ(helper.getNextReportModeIndexForCurrentIndex(index), next) << "from " << index;
}

} // namespace
