#pragma once

#include "reports/OVChartDataSeriesProvider.h"

#include <QGradientStops>

// The energy eaten per day of each part of the period. Building the series also adds the energy goal line to the
// data set, and the series' area turns red above the goal and fades from orange to yellow below it.
class OVConsumedDeduzovoDataSeriesProvider : public OVChartDataSeriesProvider
{
public:
    OVChartDataSeries dataSeriesForIndex(int index, const QDateTime& selectedDate, OVChartDataSet& dataSet) override;

    // The energy of the consumed foods the filter selects divided by the days that have one; 0 without any.
    static float consumedFoodAverageForPredicate(const store::Predicate& predicate);
    // The area's gradient when the goal stands at `goalShare` of the highest point: red above the goal's stop at
    // 1 - goalShare; a share that is not below 1 (or not a number) fades without red.
    static QGradientStops gradientForGoalShare(float goalShare);
};
