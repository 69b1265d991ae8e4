/*
 * Converts weekday numbers between Qt and the application and finds where a week starts, counted
 * from a first weekday that can be changed.
 */
#include "model/OVSharedCalendar.h"

#include <QLocale>

OVSharedCalendar::OVSharedCalendar()
    : m_firstWeekday(weekdayFromQt(QLocale().firstDayOfWeek()))
{}

void OVSharedCalendar::setFirstWeekday(int weekday)
{
    if (weekday >= 1 && weekday <= 7)
        m_firstWeekday = weekday;
}

int OVSharedCalendar::weekday(const QDate& date)
{
    return weekdayFromQt(static_cast<Qt::DayOfWeek>(date.dayOfWeek()));
}

int OVSharedCalendar::weekdayFromQt(Qt::DayOfWeek day)
{
    return day == Qt::Sunday ? 1 : static_cast<int>(day) + 1;
}

Qt::DayOfWeek OVSharedCalendar::qtDayOfWeek(int weekday)
{
    return weekday == 1 ? Qt::Sunday : static_cast<Qt::DayOfWeek>(weekday - 1);
}

QDate OVSharedCalendar::firstDayOfWeek(const QDate& date) const
{
    // Adding 7 keeps the remainder from going negative. With weeks starting on Monday (2), a
    // Sunday (1) gives (1 - 2 + 7) % 7 = 6 days back.
    const int daysSinceFirst = (weekday(date) - m_firstWeekday + 7) % 7;
    return date.addDays(-daysSinceFirst);
}

OVSharedCalendar& OVCalendar()
{
    static OVSharedCalendar calendar;
    return calendar;
}
