#pragma once

#include "reports/charts/OVChartDataSeries.h"

#include <QList>

// The points of a chart series, as lists of their coordinates, for comparing against expected values.

inline QList<float> yValues(const OVChartDataSeries& series)
{
    QList<float> values;
    for (const OVChartPoint& point : series.values())
        values.append(point.y());
    return values;
}

inline QList<float> xValues(const OVChartDataSeries& series)
{
    QList<float> values;
    for (const OVChartPoint& point : series.values())
        values.append(point.x());
    return values;
}
