/*
 * Subtracts the burned series from the consumed one, point by point, and returns the result as the
 * net series. Both come from a provider created for the call and given the same index, date and
 * data set, and the consumed series is changed in place, so its points keep their x.
 */
#include "reports/OVNetDeduzovoDataSeriesProvider.h"

#include "platform/drawing/NamedColors.h"
#include "reports/OVBurnedDeduzovoDataSeriesProvider.h"
#include "reports/OVConsumedDeduzovoDataSeriesProvider.h"

OVChartDataSeries OVNetDeduzovoDataSeriesProvider::dataSeriesForIndex(int index, const QDateTime& selectedDate,
                                                                      OVChartDataSet& dataSet)
{
    OVConsumedDeduzovoDataSeriesProvider consumedProvider;
    OVChartDataSeries net = consumedProvider.dataSeriesForIndex(index, selectedDate, dataSet);
    net.setGradientDrawingStyle(GradientDrawingStyleFromZeroIfExists);
    OVBurnedDeduzovoDataSeriesProvider burnedProvider;
    const OVChartDataSeries burned = burnedProvider.dataSeriesForIndex(index, selectedDate, dataSet);
    // The dates are copied because the consumed provider is gone once the method returns.
    setChartDates(consumedProvider.chartDates());
    // Both series have a point per part of the same period.
    for (qsizetype k = 0; k < net.values().size(); ++k)
        net.pointAt(k).setY(net.values().at(k).y() - burned.values().at(k).y());
    net.setGradient({{0, NamedColors::rgb(0.5, 0, 1, 0.35)}, {1, NamedColors::rgb(0, 0, 1, 0.35)}});
    return net;
}
