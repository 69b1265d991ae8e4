#include "reports/OVLineChartPeriods.h"

#include "reports/OVDeduzovoAnalyzer.h"
#include "reports/OVDeduzovoMonthAnalyzer.h"
#include "reports/OVDeduzovoYearAnalyzer.h"

QList<OVLineChartPeriods::Part> OVLineChartPeriods::partsForMode(int mode, const QDateTime& selectedDate, OVUser* user)
{
    QList<Part> parts;
    switch (mode) {
    case 0:
        for (const QDateTime& day :
             OVDeduzovoAnalyzer::datesFromDate(OVDeduzovoAnalyzer::firstDayOfWeekForDate(selectedDate),
                                               OVDeduzovoAnalyzer::lastDayOfWeekForDate(selectedDate)))
            parts.append({day, OVDeduzovoAnalyzer::dayFilter(day, user)});
        break;
    case 1:
        for (const QDateTime& week : OVDeduzovoMonthAnalyzer::datesForLastFourWeeksForDate(
                 OVDeduzovoAnalyzer::lastDayOfWeekForDate(selectedDate)))
            parts.append({week, OVDeduzovoAnalyzer::rangeFilter(OVDeduzovoAnalyzer::firstDayOfWeekForDate(week),
                                                                OVDeduzovoAnalyzer::lastDayOfWeekForDate(week), user)});
        break;
    case 2:
        for (const QDateTime& month :
             OVDeduzovoYearAnalyzer::datesForMonthsFromDate(OVDeduzovoAnalyzer::firstDayOfYearForDate(selectedDate),
                                                            OVDeduzovoAnalyzer::lastDayOfYearForDate(selectedDate)))
            parts.append(
                {month, OVDeduzovoAnalyzer::rangeFilter(OVDeduzovoAnalyzer::firstDayOfMonthForDate(month),
                                                        OVDeduzovoAnalyzer::lastDayOfMonthForDate(month), user)});
        break;
    default:
        break;
    }
    return parts;
}
