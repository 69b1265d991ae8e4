/*
 * Builds the data sets of two line charts over the same kinds of period: the energy eaten, and the
 * body data chosen by key. Both methods create the data set for the period, add the goal line,
 * then turn the period's parts into points and set the y scale last, since its limits depend on
 * the points. Along the way they store the title and subtitle in the provider, so these belong to
 * the data set built last.
 */
#include "reports/OVWeightChartContentProvider.h"

#include "model/OVUnitConverter.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Log.h"
#include "platform/store/ManagedObject.h"
#include "reports/OVConsumedDeduzovoDataSeriesProvider.h"
#include "reports/OVGoalLine.h"
#include "reports/OVLineChartContentProvider.h"
#include "reports/OVLineChartPeriods.h"

namespace {

using Provider = OVLineChartContentProvider;

// In kilograms: the y ticks of the weight always reach from at most the lowest to at least the highest.
constexpr float lowestWeight = 65;
// One unit is added before the scale is set, so the upper limit handed over is at least 73 when
// kilograms are shown.
constexpr float highestWeight = 72;
// In kcal.
constexpr float highestDeduzovo = 3000;
// Four steps lead from 0 to 3000.
constexpr float deduzovoStep = 750;

OVUser* currentUser()
{
    return OVUserManager::sharedUserManager().currentUser();
}

OVChartDataSeries deduzovoSeries()
{
    OVChartDataSeries series;
    series.setSeriesColor(NamedColors::gray());
    series.setDrawSeriesGradient(true);
    series.setGradient({{0, NamedColors::rgb(1, 0, 0, 0.2)}, {1, NamedColors::rgb(0, 0, 1, 0.2)}});
    return series;
}

OVChartDataSeries weightSeries()
{
    OVChartDataSeries series;
    series.setSeriesColor(NamedColors::rgb(1, 0.5, 0));
    return series;
}

// "(<day> <sequence number>: <value>, ...)".
QString describeBodyData(const QList<store::ManagedObject*>& records, const QString& key)
{
    // Used for the debug log: one entry per record, in the order of the fetch.
    QStringList entries;
    for (const store::ManagedObject* record : records)
        entries.append(Format::string(QStringLiteral("%@ %@: %@"),
                                      {record->value(QStringLiteral("consumedOnDay")),
                                       record->value(QStringLiteral("sequenceNumber")), record->value(key)}));
    return QStringLiteral("(%1)").arg(entries.join(QStringLiteral(", ")));
}

} // namespace

std::shared_ptr<OVChartDataSet> OVWeightChartContentProvider::dataSetForConsumedDeduzovo(int period,
                                                                                         const QDateTime& selectedDate)
{
    // The goal line spans the x scale, so the data set must have its mode before the goal series
    // is made.
    std::shared_ptr<OVChartDataSet> dataSet = Provider::createDataSetWithSelectedMode(period);
    dataSet->addDataSeries(OVGoalLine::goalSeries(dataSet->firstXScaleValue(), dataSet->lastXScaleValue(),
                                                  OVUserManager::sharedUserManager().currentEnergyGoalValue()));
    OVChartDataSeries deduzovo = deduzovoSeries();
    const QList<OVLineChartPeriods::Part> parts = OVLineChartPeriods::partsForMode(period, selectedDate, currentUser());
    // Parts count from 0 and the x scale's points from 1: the first day of a week lies at x = 1,
    // the seventh at x = 7. Here a part gets its point whatever its average is.
    for (qsizetype k = 0; k < parts.size(); ++k)
        deduzovo.addPoint(OVChartPoint::pointWithX(
            float(k + 1), OVConsumedDeduzovoDataSeriesProvider::consumedFoodAverageForPredicate(parts.at(k).filter)));
    dataSet->addDataSeries(deduzovo);
    Provider::setYScaleForDataSet(*dataSet, 0, Provider::maxValue(deduzovo.values(), highestDeduzovo), deduzovoStep,
                                  Provider::LastTick::AtOrBelowMaximum);
    setTitles(period, selectedDate);
    return dataSet;
}

std::shared_ptr<OVChartDataSet>
OVWeightChartContentProvider::dataSetForWeight(int period, const QDateTime& selectedDate, const QStringList& keys)
{
    const bool pounds = Provider::showsPounds();
    // Stored weights are in kilograms. Averages, goal and scale limits are converted one by one
    // just before they enter the chart; a value that misses this step would be drawn in the wrong
    // unit among pounds. The lower limit of 65 kg becomes about 143 lb.
    const auto inShownUnit = [pounds](float kilograms) {
        return pounds ? OVUnitConverter::convertKgToLbs(kilograms) : kilograms;
    };
    std::shared_ptr<OVChartDataSet> dataSet = Provider::createDataSetWithSelectedMode(period);
    OVUser* user = currentUser();
    // No user, no goal and a goal of 0 all mean that the chart has no goal line.
    if (const std::optional<double> goal = user ? user->weightGoal() : std::nullopt; goal && *goal != 0)
        dataSet->addDataSeries(
            OVGoalLine::goalSeries(dataSet->firstXScaleValue(), dataSet->lastXScaleValue(), inShownUnit(float(*goal))));
    // Unlike the energy chart, the filters of weeks and months leave out their last day here.
    const QList<OVLineChartPeriods::Part> parts =
        OVLineChartPeriods::partsForMode(period, selectedDate, user, OVDeduzovoAnalyzer::LastDay::Excluded);
    for (const QString& key : keys) {
        OVChartDataSeries series = weightSeries();
        for (qsizetype k = 0; k < parts.size(); ++k) {
            // A part without an average gets no point, but the others keep their place: with
            // values for the first and third part only, the points lie at x = 1 and x = 3. Adding
            // a 0 instead would pull the line and the scale down.
            if (const std::optional<float> average = weightAverageForPredicate(parts.at(k).filter, key))
                series.addPoint(OVChartPoint::pointWithX(float(k + 1), inShownUnit(*average)));
        }
        // Added even when it has no points, so the data set holds one series per key in the order
        // of the keys.
        dataSet->addDataSeries(series);
    }
    // The limits are taken over the series in the data set, the goal line included, so this has to
    // follow the last addDataSeries. A goal outside the usual range thus widens the scale.
    Provider::setYScaleForDataSet(*dataSet,
                                  Provider::minValueForSeries(dataSet->dataSeries(), inShownUnit(lowestWeight)),
                                  Provider::maxValueForSeries(dataSet->dataSeries(), inShownUnit(highestWeight)) + 1, 1,
                                  Provider::LastTick::AtOrBelowMaximum);
    setTitles(period, selectedDate);
    return dataSet;
}

std::optional<float> OVWeightChartContentProvider::weightAverageForPredicate(const store::Predicate& predicate,
                                                                             const QString& key)
{
    const QList<store::ManagedObject*> records = Provider::bodyDataForPredicate(predicate);
    Log::debug(lcReports, describeBodyData(records, key));
    const std::optional<float> average = Provider::averageOf(records, key);
    // A missing average appears as 0 in the log, while the caller gets none and can tell it from a
    // measured value.
    Log::debug(lcReports, Format::string(QStringLiteral("avg: %f"), {average.value_or(0)}));
    return average;
}

void OVWeightChartContentProvider::setTitles(int period, const QDateTime& selectedDate)
{
    // For a period without titles the earlier title and subtitle stay in place.
    if (const std::optional<OVLineChartPeriods::Titles> titles =
            OVLineChartPeriods::titlesForMode(period, selectedDate)) {
        m_title = titles->title;
        m_subtitle = titles->subtitle;
    }
}
