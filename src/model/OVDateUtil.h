#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class OVDateUtil
{
public:
    // The day key of a date: "yyyy-MM-dd" in the local time zone.
    static QString getDateStringForDate(const QDateTime& date);
    // The display text of a date in the current locale, e.g. "Tue 14 Sep 2010"; also written to the log.
    static QString getFormattedDate(const QDateTime& date);
    static QString getFormattedDate(const QDateTime& date, const QLocale& locale);
    // The locale's long date without the weekday and without a time: "December 27, 2026", "27. Dezember 2026".
    static QString getLongDate(const QDateTime& date, const QLocale& locale = QLocale());
};
