/*
 * Builds the stacked chart in two passes. dataSetForMode averages each component switched on in
 * the user defaults over each part of the period, giving one series per component and one point
 * per part. setWithNormalizedValues then overwrites those averages with percentages and copies
 * them into a second data set, where each series is raised by the ones before it. Point i of a
 * series, predicate i and chart date i must belong to the same part until the empty parts are
 * dropped at the end.
 */
#include "reports/OVWeightComponentsContentProvider.h"

#include "model/OVUnitConverter.h"
#include "model/OVUserManager.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/foundation/UserDefaults.h"
#include "reports/OVLineChartPeriods.h"

#include <algorithm>

namespace {

const QString weightKey = QStringLiteral("weight");
const QString absoluteRelativeKey = QStringLiteral("OVOtherWeightsAbsoluteRelativeKey");

float valueAt(const OVChartDataSeries& series, int index)
{
    return index < series.values().size() ? series.values().at(index).y() : 0;
}

// The index of the last series makes the sum cover the whole part; with no series it is -1 and the
// sum is 0.
float sumAt(const OVChartDataSet& dataSet, int index)
{
    return OVWeightComponentsContentProvider::getValueFromPrevSeries(dataSet, int(dataSet.dataSeries().size()) - 1,
                                                                     index);
}

} // namespace

OVWeightComponentsContentProvider::OVWeightComponentsContentProvider(QList<Component> components)
    : m_components(std::move(components))
{}

std::shared_ptr<OVChartDataSet> OVWeightComponentsContentProvider::dataSetForMode(int mode)
{
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    m_keyIndices.clear();
    for (int index = 0; index < m_components.size(); ++index) {
        if (defaults.boolForKey(m_components.at(index).showKey))
            m_keyIndices.append(index);
    }
    // Dates are appended one by one below, so those of an earlier call have to go first.
    setChartDates({});
    std::shared_ptr<OVChartDataSet> rawDataSet = createDataSetWithSelectedMode(mode);
    // Without a shown component there is nothing to plot, and no date.
    const QList<OVLineChartPeriods::Part> parts =
        m_keyIndices.isEmpty()
            ? QList<OVLineChartPeriods::Part>()
            : OVLineChartPeriods::partsForMode(mode, selectedDate(), OVUserManager::sharedUserManager().currentUser());
    QList<store::Predicate> predicates;
    for (const OVLineChartPeriods::Part& part : parts) {
        appendChartDate(part.date);
        predicates.append(part.filter);
    }
    for (int index : m_keyIndices) {
        OVChartDataSeries series;
        series.setSeriesColor(m_components.at(index).color);
        series.setValueColor(NamedColors::lightGray());
        // A part without data still gets a point, at 0, so that an index means the same part in
        // each series. The x values count the parts from 1.
        for (qsizetype k = 0; k < parts.size(); ++k)
            series.addPoint(OVChartPoint::pointWithX(
                float(k + 1), weightAverageForPredicate(parts.at(k).filter, m_components.at(index).key)));
        rawDataSet->addDataSeries(series);
    }
    std::shared_ptr<OVChartDataSet> dataSet = setWithNormalizedValues(*rawDataSet, int(parts.size()), mode, predicates);
    setYScaleForDataSet(*dataSet, 0, 100, 25);
    return dataSet;
}

float OVWeightComponentsContentProvider::weightAverageForPredicate(const store::Predicate& predicate,
                                                                   const QString& key)
{
    return bodyDataAverageForPredicate(predicate, key).value_or(0);
}

// Changes rawDataSet in place: afterwards its points hold percentages and labels instead of
// weights. Weights of 20 and 60 become 25 and 75 percent, which are drawn at 25 and 100 with their
// labels at 12.5 and 62.5, the middle of each band.
std::shared_ptr<OVChartDataSet>
OVWeightComponentsContentProvider::setWithNormalizedValues(OVChartDataSet& rawDataSet, int numberOfValues, int mode,
                                                           const QList<store::Predicate>& predicates)
{
    const bool pounds = showsPounds();
    const bool relative = UserDefaults::standardUserDefaults().integerForKey(absoluteRelativeKey) != 0;
    const NumberFormatter labelFormatter(1);
    QList<bool> skipped(numberOfValues, false);
    bool seen = false;
    for (int i = 0; i < numberOfValues; ++i) {
        // Must be read before the loop below overwrites the points of this part. Later parts still
        // hold weights at this moment, which nonZeroValueFurther relies on.
        const float total = sumAt(rawDataSet, i);
        if (total <= 0) {
            // With totals of 0, 70, 0, 68, 0 just the third part is skipped: the first has no data
            // before it and the last none after it.
            skipped[i] = seen && nonZeroValueFurther(rawDataSet, numberOfValues, i);
            continue;
        }
        seen = true;
        for (qsizetype k = 0; k < rawDataSet.dataSeries().size(); ++k) {
            OVChartPoint& point = rawDataSet.seriesAt(k).pointAt(i);
            const float raw = point.y();
            QString label = labelFormatter.stringFromNumber(raw);
            // Equality means that the other components add nothing here, so dividing by the total
            // would give 100 whatever the weight. The body weight is the divisor instead: 20 of 80
            // gives 25. Without a recorded body weight the divisor is 0, the quotient infinite,
            // and the minimum turns it into 100.
            if (raw != total)
                point.setY(raw * 100 / total);
            else // the only component of the period: its share of the body weight
                point.setY(std::min(100.0f, raw * 100 / weightAverageForPredicate(predicates.at(i), weightKey)));
            // The percentage wins over the unit setting. The pounds come from raw, because the
            // point itself already holds a percentage.
            if (relative)
                label = labelFormatter.stringFromNumber(point.y());
            else if (pounds)
                label = labelFormatter.stringFromNumber(OVUnitConverter::convertKgToLbs(raw));
            point.setLabel(point.y() == 0 ? QString() : label);
        }
    }

    std::shared_ptr<OVChartDataSet> dataSet = createDataSetWithSelectedMode(mode);
    for (qsizetype k = 0; k < rawDataSet.dataSeries().size(); ++k) {
        const OVChartDataSeries& raw = rawDataSet.dataSeries().at(k);
        OVChartDataSeries stacked;
        stacked.setSeriesColor(raw.seriesColor());
        stacked.setDrawSeriesGradient(raw.drawSeriesGradient());
        stacked.setValueColor(raw.valueColor());
        stacked.setShowValuesHighlighting(true);
        stacked.setShowValuePointers(false);
        for (int i = 0; i < numberOfValues && i < raw.values().size(); ++i) {
            if (skipped.at(i))
                continue;
            const OVChartPoint& rawPoint = raw.values().at(i);
            // The raw set holds percentages by now, so this is the upper edge of the band
            // underneath, 0 for the first series.
            const float below = getValueFromPrevSeries(rawDataSet, int(k) - 1, i);
            OVChartPoint point = OVChartPoint::pointWithX(rawPoint.x(), rawPoint.y() + below);
            point.setLabelY(below + rawPoint.y() / 2);
            point.setLabel(rawPoint.label());
            stacked.addPoint(point);
        }
        dataSet->addDataSeries(stacked);
    }
    QList<QDateTime> dates;
    // The dates lose the same entries as the series; otherwise a date would stand for the point of
    // another part.
    for (qsizetype i = 0; i < chartDates().size(); ++i) {
        if (i >= skipped.size() || !skipped.at(i))
            dates.append(chartDates().at(i));
    }
    setChartDates(dates);
    return dataSet;
}

float OVWeightComponentsContentProvider::getValueFromPrevSeries(const OVChartDataSet& dataSet, int seriesIndex,
                                                                int valueIndex)
{
    if (seriesIndex < 0 || seriesIndex >= dataSet.dataSeries().size())
        return 0;
    float sum = 0;
    for (int k = 0; k <= seriesIndex; ++k)
        sum += valueAt(dataSet.dataSeries().at(k), valueIndex);
    return sum;
}

bool OVWeightComponentsContentProvider::nonZeroValueFurther(const OVChartDataSet& dataSet, int numberOfValues,
                                                            int index)
{
    for (int i = index + 1; i < numberOfValues; ++i) {
        if (sumAt(dataSet, i) > 0)
            return true;
    }
    return false;
}
