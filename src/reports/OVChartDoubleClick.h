#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

#include <optional>

// Which plotted date a double-click on a chart's value callouts opens. The callouts are numbered series after
// series, empty markers included, so the number of a callout taken modulo the number of dates is its period.
class OVChartDoubleClick
{
public:
    enum class Rule
    {
        // The first callout hit; its number modulo the number of dates (the energy and composition charts).
        Modulo,
        // The first callout hit whose number is a date's (the weight chart, a single series).
        Direct,
    };

    // The index into the chart's dates, or none when no callout holds the point or there are no dates.
    static std::optional<qsizetype> dateIndexAtPoint(const QList<QPainterPath>& clickablePaths, const QPointF& point,
                                                     qsizetype numberOfDates, Rule rule);
};
