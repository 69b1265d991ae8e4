/*
 * Builds a flat line from two points at the same height; colours, width and labelling are set even
 * without a goal, so the caller gets a usable, empty series.
 */
#include "reports/OVGoalLine.h"

#include "platform/drawing/NamedColors.h"

OVChartDataSeries OVGoalLine::goalSeries(float start, float end, std::optional<float> goal)
{
    OVChartDataSeries series;
    series.setSeriesColor(NamedColors::rgb(1, 0, 0));
    series.setValueColor(NamedColors::rgb(1, 0, 0));
    series.setLineWidth(2);
    series.setShowOnlyEndValue(true);
    if (goal) {
        series.addPoint(OVChartPoint::pointWithX(start, *goal));
        series.addPoint(OVChartPoint::pointWithX(end, *goal));
    }
    return series;
}
