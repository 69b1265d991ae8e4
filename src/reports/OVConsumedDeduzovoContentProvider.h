#pragma once

#include "reports/OVLineChartContentProvider.h"

#include <memory>

class OVChartDataSeriesProvider;

// The energy chart: the series of the calorie series providers the chart's legend chose, in their order, with
// the goal line they add, on y ticks every 500 kcal from 0 (or the multiple of 500 below the lowest value) to at
// least 2500.
class OVConsumedDeduzovoContentProvider : public OVLineChartContentProvider
{
public:
    using SeriesProviders = QList<std::shared_ptr<OVChartDataSeriesProvider>>;

    // Set by the chart before each reload, with new providers.
    const SeriesProviders& dataSeriesProviders() const { return m_dataSeriesProviders; }
    void setDataSeriesProviders(const SeriesProviders& providers) { m_dataSeriesProviders = providers; }

    // Takes the chart dates of the first series provider.
    std::shared_ptr<OVChartDataSet> dataSetForMode(int mode) override;

    // Adds a red line from x = start to x = end at the current user's energy goal and returns the goal; without a
    // goal adds nothing and returns -1.
    static float addDeduzovoGoalSeriesForDataSet(OVChartDataSet& dataSet, float start, float end);

private:
    SeriesProviders m_dataSeriesProviders;
};
