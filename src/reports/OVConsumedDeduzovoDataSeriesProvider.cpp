/*
 * Charts eaten energy: the shared builder makes the points from the daily average, then the goal
 * line is added, and the goal's share of the highest point decides the area's gradient.
 */
#include "reports/OVConsumedDeduzovoDataSeriesProvider.h"

#include "model/OVStoreStack.h"
#include "platform/drawing/NamedColors.h"
#include "reports/OVConsumedDeduzovoContentProvider.h"
#include "reports/OVDeduzovoAnalyzer.h"
#include "reports/charts/OVChartDataSet.h"

namespace {

const QString consumedEnergyKey = QStringLiteral("consumedEnergy");

} // namespace

OVChartDataSeries OVConsumedDeduzovoDataSeriesProvider::dataSeriesForIndex(int index, const QDateTime& selectedDate,
                                                                           OVChartDataSet& dataSet)
{
    OVChartDataSeries series = calloutSeriesOfParts(index, selectedDate, consumedFoodAverageForPredicate);
    // The line spans the data set's x scale, so that scale must be set before this provider is
    // asked for its series.
    const float goal = OVConsumedDeduzovoContentProvider::addDeduzovoGoalSeriesForDataSet(
        dataSet, dataSet.firstXScaleValue(), dataSet.lastXScaleValue());
    const float maximum = OVLineChartContentProvider::maxValue(series.values(), 0);
    // The goal is divided by the highest point because the gradient runs over the area's height. A
    // goal of 2000 under a maximum of 2500 gives 0.8, which puts the goal's stop at 0.2 from the
    // top.
    series.setGradient(gradientForGoalShare(goal / maximum));
    return series;
}

float OVConsumedDeduzovoDataSeriesProvider::consumedFoodAverageForPredicate(const store::Predicate& predicate)
{
    return float(OVDeduzovoAnalyzer::nutrientDayAveragesForConsumedFoodsFilteredWithPredicate(
                     predicate, {consumedEnergyKey}, OVStoreStack::shared().managedObjectContext())
                     .value(consumedEnergyKey));
}

QGradientStops OVConsumedDeduzovoDataSeriesProvider::gradientForGoalShare(float goalShare)
{
    const QColor yellow = NamedColors::rgb(0.984, 0.776, 0.172, 0.2);
    // The negated comparison also catches a share that is not a number, which a plain >= 1 would
    // let through to the stops below. A goal of 2500 over a maximum of 2000 gives 1.25 and ends
    // here as well.
    if (!(goalShare < 1))
        return {{0, NamedColors::rgb(1.0, 0.462, 0.301, 0.35)}, {1, yellow}};
    // Without a goal (-1) the share is negative and the goal's stop lies beyond the area's bottom; the drawing
    // clamps it to the bottom.
    return {{0, NamedColors::rgb(1, 0, 0, 0.43)},
            {1.0 - qreal(goalShare), NamedColors::rgb(0.984, 0.462, 0.301, 0.35)},
            {1, yellow}};
}
