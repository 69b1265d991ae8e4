#pragma once

#include "reports/charts/OVChartDataSeries.h"
#include "reports/charts/OVScaleMapper.h"

#include <QList>

// The points of a chart series and the ticks of an axis, as lists of their values, for comparing against expected
// values.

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

inline QList<float> tickValues(const QList<OVScaleMapper>& ticks)
{
    QList<float> values;
    for (const OVScaleMapper& tick : ticks)
        values.append(tick.value());
    return values;
}
