/*
 * Works out the days of a week and what to show for each. Comparisons and labels go through
 * localDay, which takes the calendar day in local time, while stepping adds days to the date
 * itself. The days function takes its start date as given and does not align it to a week, so the
 * caller passes the result of firstDayOfWeekForDate when a calendar week is wanted.
 */
#include "journal/OVCalendarWeek.h"

#include "journal/OVDateStateProvider.h"
#include "model/OVSharedCalendar.h"

#include <QLocale>

namespace {

QDate localDay(const QDateTime& date)
{
    return date.toLocalTime().date();
}

} // namespace

QDateTime OVCalendarWeek::firstDayOfWeekForDate(const QDateTime& date)
{
    const int weekday = OVSharedCalendar::weekday(localDay(date));
    const int firstWeekday = OVCalendar().firstWeekday();
    // With Monday (2) as the first weekday, a Wednesday (4) gives -2. A Sunday (1) gives 1, which
    // lies ahead of the date, so a week is taken off and the result is -6.
    int days = firstWeekday - weekday;
    if (weekday < firstWeekday)
        days -= daysPerWeek;
    return date.addDays(days);
}

QDateTime OVCalendarWeek::lastDayOfWeekForDate(const QDateTime& date)
{
    return firstDayOfWeekForDate(date).addDays(daysPerWeek - 1);
}

QString OVCalendarWeek::weekdaySymbolForDate(const QDateTime& date)
{
    return QLocale().toString(localDay(date), QStringLiteral("ddd"));
}

QString OVCalendarWeek::monthTitleForDate(const QDateTime& date)
{
    return QLocale().toString(localDay(date), QStringLiteral("MMMM yyyy"));
}

bool OVCalendarWeek::areDatesEqual(const QDateTime& date1, const QDateTime& date2)
{
    return localDay(date1) == localDay(date2);
}

bool OVCalendarWeek::areMonthsDiffering(const QDateTime& date1, const QDateTime& date2)
{
    return localDay(date1).month() != localDay(date2).month();
}

QList<OVCalendarWeek::Day> OVCalendarWeek::days(const QDateTime& currentDate, const QDateTime& startDate,
                                                const QDate& today, OVDateStateProvider* provider)
{
    QList<Day> days;
    for (int position = 0; position < daysPerWeek; ++position) {
        Day day;
        day.date = startDate.addDays(position);
        day.dayOfMonth = localDay(day.date).day();
        day.weekdaySymbol = weekdaySymbolForDate(day.date);
        day.differentMonth = areMonthsDiffering(day.date, currentDate);
        // The order of the tests settles overlaps: a current date that is also today gets
        // CurrentDate, and the provider is asked only about days that are neither.
        if (areDatesEqual(day.date, currentDate))
            day.state = CurrentDate;
        else if (localDay(day.date) == today)
            day.state = Today;
        else if (provider)
            day.state = provider->getStateForDate(day.date);
        else
            day.state = NoProvider;
        days.append(day);
    }
    return days;
}
