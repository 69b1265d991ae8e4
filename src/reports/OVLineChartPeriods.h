#pragma once

#include "platform/store/Predicate.h"
#include "reports/OVDeduzovoAnalyzer.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class OVUser;

// The parts of a line chart's period around a date, one point each: 0 the 7 days of its week, 1 its week and the
// three before it, oldest first, 2 the 12 months of its year, January first; any other period has none. Each part
// has the date a click on its point opens (the day, the last day of the week, the first of the month) and the
// filter over the user's journal records of the part.
class OVLineChartPeriods
{
public:
    struct Part
    {
        QDateTime date;
        store::Predicate filter;
    };
    struct Titles
    {
        QString title;
        QString subtitle;
    };

    // `lastDay` tells whether the filter of a week or a month takes in its last day.
    static QList<Part> partsForMode(int mode, const QDateTime& selectedDate, OVUser* user,
                                    OVDeduzovoAnalyzer::LastDay lastDay = OVDeduzovoAnalyzer::LastDay::Included);
    // "Week" with its first and last day, "4 Weeks" from the first day of the oldest week to the last day of the
    // date's week, "Year" with its number, localised; none for any other period.
    static std::optional<Titles> titlesForMode(int mode, const QDateTime& selectedDate);
};
