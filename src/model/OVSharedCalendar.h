#pragma once

#include <QDate>

// The application's one calendar. Weekdays are numbered 1 = Sunday ... 7 = Saturday throughout the application;
// the conversion to and from Qt's numbering (1 = Monday ... 7 = Sunday) happens here and nowhere else.
class OVSharedCalendar
{
public:
    // Starts with the first weekday of the system locale.
    OVSharedCalendar();

    int firstWeekday() const { return m_firstWeekday; }
    // Values outside 1...7 are ignored.
    void setFirstWeekday(int weekday);

    // The weekday of a date, 1 = Sunday ... 7 = Saturday.
    static int weekday(const QDate& date);
    static int weekdayFromQt(Qt::DayOfWeek day);
    static Qt::DayOfWeek qtDayOfWeek(int weekday);

    // The first day of the week that contains the date.
    QDate firstDayOfWeek(const QDate& date) const;

private:
    int m_firstWeekday;
};

// The shared calendar, made on the first call and kept for the whole run.
OVSharedCalendar& OVCalendar();
