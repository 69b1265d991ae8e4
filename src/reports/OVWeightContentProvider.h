#pragma once

#include "reports/OVLineChartContentProvider.h"

#include <QString>

// The weight chart: the current user's weight goal as a red line and the average weight of each period that has
// a weight, in kilograms or pounds as the user chose, over the band of the weights of a normal body-mass index
// for the user's height, age and gender. The y ticks run every 10 units around all of them.
class OVWeightContentProvider : public OVLineChartContentProvider
{
public:
    std::shared_ptr<OVChartDataSet> dataSetForMode(int mode) override;

    // The average of the attribute over every body data the filter selects, -1 when none matches.
    static float weightAverageForPredicate(const store::Predicate& predicate, const QString& key);
    // Appends the goal line from x = start to x = end, in kilograms or pounds, when the current user has a goal;
    // a goal of 0 gives a line without points.
    static void addWeightGoalSeriesForDataSet(OVChartDataSet& dataSet, float start, float end, bool isKGPref);
    // Down and up to a multiple of 10.
    static float roundWeightValueDown(float value);
    static float roundWeightValueUp(float value);

private:
    // The band of a normal body-mass index, when the user has a height, a birthday before this calendar year and a
    // gender; it widens lo and hi to hold the band.
    static void addNormalityBand(OVChartDataSet& dataSet, bool pounds, float& lo, float& hi);
};
