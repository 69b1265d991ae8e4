/*
 * Builds four week bars that end with the selected date's week. The last day of that week is the
 * anchor: going back from it by whole weeks gives one date inside each week, and the bounds of
 * each bar's filter are derived from that date. The totals use one filter over the same four
 * weeks.
 */
#include "reports/OVDeduzovoMonthAnalyzer.h"

#include <QCoreApplication>

OVDeduzovoMonthAnalyzer* OVDeduzovoMonthAnalyzer::sharedDeduzovoMonthAnalyzer()
{
    static OVDeduzovoMonthAnalyzer* shared = new OVDeduzovoMonthAnalyzer(QCoreApplication::instance());
    return shared;
}

QList<QDateTime> OVDeduzovoMonthAnalyzer::datesForLastFourWeeksForDate(const QDateTime& date)
{
    return {date.addDays(-21), date.addDays(-14), date.addDays(-7), date};
}

void OVDeduzovoMonthAnalyzer::update()
{
    const QDateTime end = lastDayOfWeekForDate(selectedDate());
    // If the week ends on Sunday the 28th, 21 days earlier is Sunday the 7th, whose week began on
    // Monday the 1st: 28 days in all.
    const QDateTime start = firstDayOfWeekForDate(end.addDays(-21));
    setPeriod(start, end);
    setTitles(localized("4 Weeks"), subtitleFromDate(start, end), localized("Average"));

    // Paired with the dates by index, so both lists must stay four long and oldest first.
    static const char* const weekTitles[] = {"3 Weeks Ago", "2 Weeks Ago", "Last Week", "Current Week"};
    const QList<QDateTime> weeks = datesForLastFourWeeksForDate(end);
    QList<Bar> bars;
    for (qsizetype index = 0; index < weeks.size(); ++index) {
        const QDateTime& week = weeks.at(index);
        bars.append({.title = localized(weekTitles[index]),
                     .filter = rangeFilter(firstDayOfWeekForDate(week), lastDayOfWeekForDate(week), currentUser()),
                     .intermediateDate = week,
                     .additionalLabel = std::nullopt});
    }
    setBars(bars);
    updateTotalsAtOnce(rangeFilter(start, end, currentUser()));
}

bool OVDeduzovoMonthAnalyzer::areBarsClickable()
{
    return true;
}
