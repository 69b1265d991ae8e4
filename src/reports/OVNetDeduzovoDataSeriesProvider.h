#pragma once

#include "reports/OVChartDataSeriesProvider.h"

// The energy eaten less the energy burned per day of each part of the period, in a violet to blue area closed at
// the height of 0, so that negative values shade up towards it. Like the energy eaten, it adds the goal line.
class OVNetDeduzovoDataSeriesProvider : public OVChartDataSeriesProvider
{
public:
    OVChartDataSeries dataSeriesForIndex(int index, const QDateTime& selectedDate, OVChartDataSet& dataSet) override;
};
