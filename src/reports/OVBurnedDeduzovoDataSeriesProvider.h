#pragma once

#include "reports/OVChartDataSeriesProvider.h"

// The energy burned per day of each part of the period, in a green area.
class OVBurnedDeduzovoDataSeriesProvider : public OVChartDataSeriesProvider
{
public:
    OVChartDataSeries dataSeriesForIndex(int index, const QDateTime& selectedDate, OVChartDataSet& dataSet) override;
};
