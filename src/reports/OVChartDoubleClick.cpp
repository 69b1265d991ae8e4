/*
 * Finds the first callout path holding the point and turns its number into a date index.
 */
#include "reports/OVChartDoubleClick.h"

std::optional<qsizetype> OVChartDoubleClick::dateIndexAtPoint(const QList<QPainterPath>& clickablePaths,
                                                              const QPointF& point, qsizetype numberOfDates, Rule rule)
{
    // This also keeps the modulo below from dividing by zero.
    if (numberOfDates <= 0)
        return std::nullopt;
    for (qsizetype i = 0; i < clickablePaths.size(); ++i) {
        const QPainterPath& path = clickablePaths[i];
        if (path.isEmpty() || !path.contains(point))
            continue;
        // With 7 dates, callout 9 is the third of the second series: 9 % 7 = 2.
        if (rule == Rule::Modulo)
            return i % numberOfDates;
        if (i < numberOfDates)
            return i;
    }
    return std::nullopt;
}
