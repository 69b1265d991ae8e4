/*
 * Turns the selected date's week into one bar per day, each with a day filter and the day itself
 * as the date a click needs. The period, the subtitle, the bars and the totals all derive from the
 * same first and last day, so they cover the same days.
 */
#include "reports/OVDeduzovoWeekAnalyzer.h"

#include <QCoreApplication>

OVDeduzovoWeekAnalyzer* OVDeduzovoWeekAnalyzer::sharedDeduzovoWeekAnalyzer()
{
    static OVDeduzovoWeekAnalyzer* shared = new OVDeduzovoWeekAnalyzer(QCoreApplication::instance());
    return shared;
}

void OVDeduzovoWeekAnalyzer::update()
{
    const QDateTime start = firstDayOfWeekForDate(selectedDate());
    const QDateTime end = lastDayOfWeekForDate(selectedDate());
    setPeriod(start, end);
    setTitles(localized("Week"), subtitleFromDate(start, end), localized("Average"));

    QList<Bar> bars;
    for (const QDateTime& day : datesFromDate(start, end))
        bars.append({.title = weekdaySymbolForDate(day),
                     .filter = dayFilter(day, currentUser()),
                     .intermediateDate = day,
                     .additionalLabel = std::nullopt});
    setBars(bars);
    updateTotalsAtOnce(rangeFilter(start, end, currentUser()));
}

bool OVDeduzovoWeekAnalyzer::areBarsClickable()
{
    return true;
}
