#pragma once

#include "reports/OVLineChartContentProvider.h"

#include <QColor>
#include <QString>

namespace store {
class Predicate;
}

// The body-composition chart: one band per shown body component, stacked to 100 percent of the shown components
// in each period, labelled with the component's weight (kilograms or pounds) or its percentage as the user
// chose. Days or periods without data between periods with data are left out; those before the first and after
// the last stay at 0. The y ticks run 0, 25, ..., 100.
class OVWeightComponentsContentProvider : public OVLineChartContentProvider
{
public:
    // A row of the body components table: the record key, the user default that shows it, its colour.
    struct Component
    {
        QString key;
        QString showKey;
        QColor color;
    };

    // The body components in their fixed order, as the weight sheet lists them.
    explicit OVWeightComponentsContentProvider(QList<Component> components);

    std::shared_ptr<OVChartDataSet> dataSetForMode(int mode) override;
    // The table positions of the components shown by the last dataSetForMode(), in table order.
    const QList<int>& keyIndices() const { return m_keyIndices; }

    // The average of the attribute over every body data the filter selects, 0 when none matches.
    static float weightAverageForPredicate(const store::Predicate& predicate, const QString& key);
    // Turns the raw averages (one series per shown component, a point per period) into stacked percentages and
    // leaves out the periods without data between periods with data, also from the chart dates.
    std::shared_ptr<OVChartDataSet> setWithNormalizedValues(OVChartDataSet& rawDataSet, int numberOfValues, int mode,
                                                            const QList<store::Predicate>& predicates);
    // The sum of the values at index `valueIndex` of the series 0 to `seriesIndex`; 0 when that series does not
    // exist. A series without such a point adds nothing.
    static float getValueFromPrevSeries(const OVChartDataSet& dataSet, int seriesIndex, int valueIndex);
    // Whether a period after `index` (before `numberOfValues`) has a positive sum over all series.
    static bool nonZeroValueFurther(const OVChartDataSet& dataSet, int numberOfValues, int index);

private:
    QList<Component> m_components;
    QList<int> m_keyIndices;
};
