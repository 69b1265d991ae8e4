/*
 * Splits a chart's period into its plotted parts, each a date with the filter for its records, and
 * names the period. Both methods take the mode numbers of OVLineChartContentProvider and borrow
 * the analyzers' date calculations, so a chart covers the same days as the report of that period.
 * An unknown mode gives no parts and no titles.
 */
#include "reports/OVLineChartPeriods.h"

#include "platform/foundation/StringTable.h"
#include "reports/OVDeduzovoMonthAnalyzer.h"
#include "reports/OVDeduzovoYearAnalyzer.h"

QList<OVLineChartPeriods::Part> OVLineChartPeriods::partsForMode(int mode, const QDateTime& selectedDate, OVUser* user,
                                                                 OVDeduzovoAnalyzer::LastDay lastDay)
{
    QList<Part> parts;
    switch (mode) {
    case 0:
        // A single day has no range to cut short, so `lastDay` plays no part here.
        for (const QDateTime& day :
             OVDeduzovoAnalyzer::datesFromDate(OVDeduzovoAnalyzer::firstDayOfWeekForDate(selectedDate),
                                               OVDeduzovoAnalyzer::lastDayOfWeekForDate(selectedDate)))
            parts.append({day, OVDeduzovoAnalyzer::dayFilter(day, user)});
        break;
    case 1:
        // Starts from the week's last day, so each part's date is the last day of its week; the
        // filter bounds are derived from it.
        for (const QDateTime& week : OVDeduzovoMonthAnalyzer::datesForLastFourWeeksForDate(
                 OVDeduzovoAnalyzer::lastDayOfWeekForDate(selectedDate)))
            parts.append(
                {week, OVDeduzovoAnalyzer::rangeFilter(OVDeduzovoAnalyzer::firstDayOfWeekForDate(week),
                                                       OVDeduzovoAnalyzer::lastDayOfWeekForDate(week), user, lastDay)});
        break;
    case 2:
        // Starting from the first day of the year, each part's date is the first day of its month.
        // The year report's bars carry the last day instead, so the two dates are not
        // interchangeable.
        for (const QDateTime& month :
             OVDeduzovoYearAnalyzer::datesForMonthsFromDate(OVDeduzovoAnalyzer::firstDayOfYearForDate(selectedDate),
                                                            OVDeduzovoAnalyzer::lastDayOfYearForDate(selectedDate)))
            parts.append({month, OVDeduzovoAnalyzer::rangeFilter(OVDeduzovoAnalyzer::firstDayOfMonthForDate(month),
                                                                 OVDeduzovoAnalyzer::lastDayOfMonthForDate(month), user,
                                                                 lastDay)});
        break;
    default:
        break;
    }
    return parts;
}

std::optional<OVLineChartPeriods::Titles> OVLineChartPeriods::titlesForMode(int mode, const QDateTime& selectedDate)
{
    const QDateTime lastDay = OVDeduzovoAnalyzer::lastDayOfWeekForDate(selectedDate);
    switch (mode) {
    case 0:
        return Titles{
            StringTable::localizedString(QStringLiteral("Week")),
            OVDeduzovoAnalyzer::subtitleFromDate(OVDeduzovoAnalyzer::firstDayOfWeekForDate(selectedDate), lastDay)};
    case 1: {
        // The list runs oldest first, so its first entry lies three weeks before `lastDay`. The
        // subtitle then spans from the start of that week to the end of the selected one.
        const QDateTime oldestWeek = OVDeduzovoMonthAnalyzer::datesForLastFourWeeksForDate(lastDay).constFirst();
        return Titles{
            StringTable::localizedString(QStringLiteral("4 Weeks")),
            OVDeduzovoAnalyzer::subtitleFromDate(OVDeduzovoAnalyzer::firstDayOfWeekForDate(oldestWeek), lastDay)};
    }
    case 2:
        return Titles{StringTable::localizedString(QStringLiteral("Year")),
                      QString::number(selectedDate.date().year())};
    default:
        return std::nullopt;
    }
}
