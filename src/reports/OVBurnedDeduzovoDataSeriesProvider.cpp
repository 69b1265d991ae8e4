/*
 * Charts burned energy by handing the analyzer's daily average to the shared series builder, which
 * calls it with the filter of each part. The data set goes unused, as no goal line is added here.
 */
#include "reports/OVBurnedDeduzovoDataSeriesProvider.h"

#include "platform/drawing/NamedColors.h"
#include "reports/OVActivitiesAnalyzer.h"

OVChartDataSeries OVBurnedDeduzovoDataSeriesProvider::dataSeriesForIndex(int index, const QDateTime& selectedDate,
                                                                         OVChartDataSet&)
{
    OVChartDataSeries series =
        calloutSeriesOfParts(index, selectedDate, OVActivitiesAnalyzer::burnedDeduzovoAverageForPredicate);
    // The three stops share one green and differ only in their last component.
    series.setGradient({{0, NamedColors::rgb(0.0157, 0.506, 0.372, 0.8)},
                        {0.3, NamedColors::rgb(0.0157, 0.506, 0.372, 0.4)},
                        {1, NamedColors::rgb(0.0157, 0.506, 0.372, 0.15)}});
    return series;
}
