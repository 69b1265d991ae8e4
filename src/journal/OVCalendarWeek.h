#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class OVDateStateProvider;

// What the week strip (OVCalendarView) shows, without a window: the week of a date in the shared calendar
// OVCalendar() with its first weekday, and per day its number, weekday, state and whether it lies in another
// month. Times of day are kept: the first day of a week has the date's time.
class OVCalendarWeek
{
public:
    static constexpr int daysPerWeek = 7;

    enum DayState
    {
        CurrentDate = 0, // the strip's current date
        Today = 1,       // today, when it is not the current date
        HasData = 2,     // the provider reports data for the day
        HasNoData = 3,   // the provider reports no data for the day
        NoProvider = 4,  // there is no provider
    };

    struct Day
    {
        QDateTime date;
        int dayOfMonth = 0;
        int state = NoProvider;
        // The day lies in another month than the current date.
        bool differentMonth = false;
        // The abbreviated weekday ("EEE") in the current locale.
        QString weekdaySymbol;

        friend bool operator==(const Day&, const Day&) = default;
    };

    // With weekday a of the date and first weekday b of OVCalendar() (1 = Sunday ... 7 = Saturday): the date plus
    // b - a days, 7 days fewer when a < b.
    static QDateTime firstDayOfWeekForDate(const QDateTime& date);
    // The first day plus one week minus one day.
    static QDateTime lastDayOfWeekForDate(const QDateTime& date);
    static QString weekdaySymbolForDate(const QDateTime& date);
    // "MMMM yyyy" in the current locale.
    static QString monthTitleForDate(const QDateTime& date);
    // The same year, month and day (local time).
    static bool areDatesEqual(const QDateTime& date1, const QDateTime& date2);
    static bool areMonthsDiffering(const QDateTime& date1, const QDateTime& date2);

    // The seven days from the start date, in position order. A day is state 0 when it is the current date's day,
    // else 1 when it is today's, else the provider's state for it, or 4 without a provider.
    static QList<Day> days(const QDateTime& currentDate, const QDateTime& startDate, const QDate& today,
                           OVDateStateProvider* provider);
};
