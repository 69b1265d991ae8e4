/*
 * Turns a moment into the text of its day. Each function converts to local time first, so one
 * moment can give different days in different time zones.
 */
#include "model/OVDateUtil.h"

#include "platform/foundation/Log.h"

#include <QRegularExpression>

QString OVDateUtil::getDateStringForDate(const QDateTime& date)
{
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QString OVDateUtil::getFormattedDate(const QDateTime& date)
{
    return getFormattedDate(date, QLocale());
}

QString OVDateUtil::getFormattedDate(const QDateTime& date, const QLocale& locale)
{
    const QString identifier = locale.name();
    const QDate day = date.toLocalTime().date();
    QString dateText;
    if (identifier.contains(QLatin1String("JP")))
        dateText = locale.toString(day, QStringLiteral("yyyy MMM dd"));
    else if (identifier.contains(QLatin1String("es")) && identifier.contains(QLatin1String("de")))
        dateText = locale.toString(day, QLocale::ShortFormat);
    else
        dateText = locale.toString(day, QStringLiteral("dd MMM yyyy"));
    // The weekday is put in front separately, so every date pattern chosen above must leave it
    // out.
    const QString text = locale.toString(day, QStringLiteral("ddd ")) + dateText;
    Log::debug(lcModel, QStringLiteral("date: %1").arg(text));
    return text;
}

QString OVDateUtil::getLongDate(const QDateTime& date, const QLocale& locale)
{
    // Qt's long format names the weekday ("dddd, d. MMMM yyyy"); it goes, and with it the separator it leaves at
    // either end.
    static const QRegularExpression weekday(QStringLiteral("(?<!d)dddd?(?!d)"));
    static const QRegularExpression separatorsAtTheEnds(QStringLiteral("^[\\s,]+|[\\s,]+$"));
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // The lookarounds match only a run of exactly three or four d, so the day number "d" or "dd"
    // stays. "dddd, d. MMMM yyyy" becomes ", d. MMMM yyyy", and the next step strips the leading
    // comma and space.
    pattern.remove(weekday);
    pattern.remove(separatorsAtTheEnds);
    return locale.toString(date.toLocalTime().date(), pattern);
}
