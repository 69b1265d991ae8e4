/*
 * Tests the week arithmetic of OVCalendarWeek: finding the first and last day of a week, building
 * its seven day entries with their states, and comparing dates by day or by month. The results
 * depend on two process-wide settings, the shared calendar's first weekday and the default locale,
 * so tests that need them first create a CalendarScope. Day states come from the current date,
 * today and an optional provider, which a small recording provider stands in for here.
 */
#include "journal/OVCalendarWeek.h"
#include "journal/OVDateStateProvider.h"
#include "model/OVSharedCalendar.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <ostream>

namespace {

// Weekday numbers run from 1 for Sunday to 7 for Saturday, unlike QDate::dayOfWeek(), where Monday
// is 1 and Sunday is 7.
constexpr int sunday = 1;
constexpr int monday = 2;
constexpr int saturday = 7;

// Sets the shared calendar's first weekday and the English locale for one test, and restores both.
class CalendarScope
{
public:
    // The old settings are read in the initializer list, before the body overwrites them; moving
    // the reads into the body after the setters would lose them.
    explicit CalendarScope(int firstWeekday)
        : m_firstWeekday(OVCalendar().firstWeekday())
        , m_locale(QLocale())
    {
        OVCalendar().setFirstWeekday(firstWeekday);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later
    // tests still find the settings they expect.
    ~CalendarScope()
    {
        OVCalendar().setFirstWeekday(m_firstWeekday);
        QLocale::setDefault(m_locale);
    }

private:
    int m_firstWeekday;
    QLocale m_locale;
};

// The default time is neither midnight nor noon, so a result that dropped or reset the time of day
// would fail the comparison.
QDateTime at(int year, int month, int day, QTime time = QTime(13, 45, 10))
{
    return QDateTime(QDate(year, month, day), time);
}

struct FirstDayCase
{
    const char* name;
    int firstWeekday;
    QDate date;
    QDate firstDay;
    friend void PrintTo(const FirstDayCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class CalendarWeekFirstDayTest : public testing::TestWithParam<FirstDayCase>
{};

TEST_P(CalendarWeekFirstDayTest, TheWeekStartsAtTheSharedCalendarsFirstWeekdayAndKeepsTheTimeOfDay)
{
    const FirstDayCase& testCase = GetParam();
    // Must exist before the first call to OVCalendarWeek, which reads the first weekday from the
    // shared calendar.
    const CalendarScope scope(testCase.firstWeekday);
    const QDateTime date(testCase.date, QTime(13, 45, 10));

    const QDateTime first = OVCalendarWeek::firstDayOfWeekForDate(date);
    EXPECT_EQ(first, QDateTime(testCase.firstDay, QTime(13, 45, 10)));
    EXPECT_EQ(OVSharedCalendar::weekday(first.date()), testCase.firstWeekday);
    // The last day is six days after the first at the same time of day, not the end of that day.
    EXPECT_EQ(OVCalendarWeek::lastDayOfWeekForDate(date), first.addDays(6));
}

// 10 January 2010 is a Sunday.
INSTANTIATE_TEST_SUITE_P(
    Weeks, CalendarWeekFirstDayTest,
    testing::Values(FirstDayCase{"MondayFirstSundayStartsSixDaysEarlier", monday, {2010, 1, 10}, {2010, 1, 4}},
                    FirstDayCase{"MondayFirstMondayStartsThatDay", monday, {2010, 1, 11}, {2010, 1, 11}},
                    FirstDayCase{"MondayFirstSaturday", monday, {2010, 1, 16}, {2010, 1, 11}},
                    FirstDayCase{"SundayFirstSundayStartsThatDay", sunday, {2010, 1, 10}, {2010, 1, 10}},
                    FirstDayCase{"SundayFirstSaturdayStartsSixDaysEarlier", sunday, {2010, 1, 16}, {2010, 1, 10}},
                    FirstDayCase{"SundayFirstAcrossTheYear", sunday, {2010, 1, 1}, {2009, 12, 27}},
                    FirstDayCase{"SaturdayFirstFriday", saturday, {2010, 1, 15}, {2010, 1, 9}}),
    [](const testing::TestParamInfo<FirstDayCase>& info) { return info.param.name; });

// Data on even days of the month, none on odd ones; counts its questions.
class EvenDaysProvider : public OVDateStateProvider
{
public:
    // Keeps the dates in the order they were asked for, so a test can check both which days were
    // left out and that none was asked twice.
    QList<QDate> asked;

    int getStateForDate(const QDateTime& date) override
    {
        asked.append(date.date());
        return date.date().day() % 2 == 0 ? OVCalendarWeek::HasData : OVCalendarWeek::HasNoData;
    }
};

TEST(CalendarWeekTest, AWeekAcrossTwoMonthsMarksTheOtherMonthAndTheStatesOfItsDays)
{
    const CalendarScope scope(sunday);
    // Tuesday 2 February 2010; its week runs from Sunday 31 January; today is Thursday 4 February.
    const QDateTime current = at(2010, 2, 2);
    // With Sunday first, Tuesday the 2nd goes back two days, over the month boundary, to 31
    // January.
    const QDateTime start = OVCalendarWeek::firstDayOfWeekForDate(current);
    ASSERT_EQ(start, at(2010, 1, 31));

    // A null provider is allowed: days that are neither the current date nor today then get state
    // 4.
    const QList<OVCalendarWeek::Day> days = OVCalendarWeek::days(current, start, QDate(2010, 2, 4), nullptr);
    ASSERT_EQ(days.size(), 7);
    QList<int> numbers, states;
    QList<bool> otherMonth;
    QStringList weekdays;
    for (const OVCalendarWeek::Day& day : days) {
        numbers.append(day.dayOfMonth);
        states.append(day.state);
        otherMonth.append(day.differentMonth);
        weekdays.append(day.weekdaySymbol);
    }
    EXPECT_EQ(numbers, QList<int>({31, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(states, QList<int>({4, 4, 0, 4, 1, 4, 4})) << "the current date 0, today 1, the rest 4 without provider";
    // The month is compared with that of the current date, not of the week's start: the start lies
    // in January, yet the 31st is the one marked as different.
    EXPECT_EQ(otherMonth, QList<bool>({true, false, false, false, false, false, false}));
    // The symbols begin with the calendar's first weekday, and their English spelling relies on
    // the locale set by the scope.
    EXPECT_EQ(weekdays, QStringList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    EXPECT_EQ(days.at(3).date, at(2010, 2, 3)) << "the days keep the time of day";
    EXPECT_EQ(OVCalendarWeek::monthTitleForDate(current), "February 2010");
}

TEST(CalendarWeekTest, TheProviderMarksTheDaysOtherThanTheCurrentDateAndToday)
{
    const CalendarScope scope(monday);
    EvenDaysProvider provider;
    // Monday 11 January 2010 to Sunday 17 January; the current date is the 13th, today the 16th.
    const QDateTime current = at(2010, 1, 13);
    const QList<OVCalendarWeek::Day> days =
        OVCalendarWeek::days(current, OVCalendarWeek::firstDayOfWeekForDate(current), QDate(2010, 1, 16), &provider);
    QList<int> states;
    for (const OVCalendarWeek::Day& day : days)
        states.append(day.state);
    // Monday the 11th is odd and gives 3 (no data), the 12th is even and gives 2 (data). The 13th
    // is the current date and gives 0 and the 16th is today and gives 1, although the provider
    // would have reported data for the 16th.
    EXPECT_EQ(states, QList<int>({3, 2, 0, 2, 3, 1, 3}));
    // The current date and today are settled without the provider, so the 13th and 16th are
    // missing; the other five days are asked once each, in week order.
    EXPECT_EQ(provider.asked, QList<QDate>({QDate(2010, 1, 11), QDate(2010, 1, 12), QDate(2010, 1, 14),
                                            QDate(2010, 1, 15), QDate(2010, 1, 17)}));
}

TEST(CalendarWeekTest, DatesAreEqualByDayAndMonthsDifferByMonth)
{
    // Equality ignores the time of day, from the first to the last minute of the 13th, but the
    // next check shows that the year counts.
    EXPECT_TRUE(OVCalendarWeek::areDatesEqual(at(2010, 1, 13, QTime(0, 0)), at(2010, 1, 13, QTime(23, 59))));
    EXPECT_FALSE(OVCalendarWeek::areDatesEqual(at(2010, 1, 13), at(2011, 1, 13)));
    // One day apart is enough to differ when a month ends between the dates, while thirty days
    // within January are not.
    EXPECT_TRUE(OVCalendarWeek::areMonthsDiffering(at(2010, 1, 31), at(2010, 2, 1)));
    EXPECT_FALSE(OVCalendarWeek::areMonthsDiffering(at(2010, 1, 1), at(2010, 1, 31)));
}

} // namespace
