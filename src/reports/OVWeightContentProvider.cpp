/*
 * Puts the goal line, the average weights and the normal band into one data set, then fits the y
 * scale around them. Averages are stored in kilograms, so each value is converted before it enters
 * the set when pounds are shown. The lowest and highest values are taken from the finished series,
 * the band may widen them, and the scale comes last because it needs the result.
 */
#include "reports/OVWeightContentProvider.h"

#include "model/OVBMIAnalyzer.h"
#include "model/OVUnitConverter.h"
#include "model/OVUser.h"
#include "model/OVUserManager.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberFormatter.h"
#include "reports/OVGoalLine.h"
#include "reports/OVLineChartPeriods.h"

#include <cmath>

namespace {

const QString weightKey = QStringLiteral("weight");

OVChartDataSeries weightSeries()
{
    const auto orange = [](qreal alpha) { return NamedColors::rgb(0.988, 0.615, 0.082, alpha); };
    OVChartDataSeries series;
    series.setSeriesColor(NamedColors::white(0.75));
    series.setLineWidth(1);
    series.setDrawSeriesGradient(true);
    series.setGradientDrawingStyle(GradientDrawingStyleFromBottom);
    // The same orange at falling opacity: 0.8 at the start, 0.2 at 0.3 of the way, and fully
    // transparent at the end.
    series.setGradient({{0, orange(0.8)}, {0.3, orange(0.2)}, {1, orange(0)}});
    series.setShowValuesHighlighting(true);
    series.setShowValuePointers(true);
    series.setValueColor(NamedColors::lightGray());
    return series;
}

// Can be null when nobody is selected, so the goal and the band test it before use.
OVUser* currentUser()
{
    return OVUserManager::sharedUserManager().currentUser();
}

} // namespace

std::shared_ptr<OVChartDataSet> OVWeightContentProvider::dataSetForMode(int mode)
{
    setChartDates({});
    const bool pounds = showsPounds();
    std::shared_ptr<OVChartDataSet> dataSet = createDataSetWithSelectedMode(mode);
    addWeightGoalSeriesForDataSet(*dataSet, dataSet->firstXScaleValue(), dataSet->lastXScaleValue(), !pounds);

    OVChartDataSeries weights = weightSeries();
    const QList<OVLineChartPeriods::Part> parts = OVLineChartPeriods::partsForMode(mode, selectedDate(), currentUser());
    for (qsizetype k = 0; k < parts.size(); ++k) {
        float average = weightAverageForPredicate(parts.at(k).filter, weightKey);
        if (pounds)
            average = OVUnitConverter::convertKgToLbs(average);
        // A part without records averages -1, which stays negative in pounds, and is left out
        // here. Its date is left out too, so dates and points stay paired, while x keeps the
        // position of the part: data in parts 1 and 3 gives points at 1 and 3.
        if (average > 0) {
            weights.addPoint(OVChartPoint::pointWithX(float(k + 1), average));
            appendChartDate(parts.at(k).date);
        }
    }
    const bool hasWeights = !weights.values().isEmpty();
    dataSet->addDataSeries(weights);
    // Without a weight there is no band and the scale has no extent, even if a goal line was
    // added.
    if (!hasWeights) {
        setYScaleForDataSet(*dataSet, 0, 0, 10);
        return dataSet;
    }
    float lo = minValueForSeries(dataSet->dataSeries(), 10000);
    // The extra 1 keeps a highest value of exactly 80 off the upper edge: 81 rounds up to 90.
    float hi = maxValueForSeries(dataSet->dataSeries(), lo) + 1;
    addNormalityBand(*dataSet, pounds, lo, hi);
    setYScaleForDataSet(*dataSet, roundWeightValueDown(lo), roundWeightValueUp(hi), 10);
    return dataSet;
}

float OVWeightContentProvider::weightAverageForPredicate(const store::Predicate& predicate, const QString& key)
{
    return bodyDataAverageForPredicate(predicate, key).value_or(-1);
}

void OVWeightContentProvider::addWeightGoalSeriesForDataSet(OVChartDataSet& dataSet, float start, float end,
                                                            bool isKGPref)
{
    const OVUser* user = currentUser();
    const std::optional<double> kilograms = user ? user->weightGoal() : std::nullopt;
    if (!kilograms)
        return;
    const float goal = isKGPref ? float(*kilograms) : OVUnitConverter::convertKgToLbs(float(*kilograms));
    dataSet.addDataSeries(OVGoalLine::goalSeries(start, end, goal != 0 ? std::optional<float>(goal) : std::nullopt));
}

// Multiples of 10 stay as they are: 67.4 becomes 60, and 60 stays 60.
float OVWeightContentProvider::roundWeightValueDown(float value)
{
    return std::floor(value / 10) * 10;
}

float OVWeightContentProvider::roundWeightValueUp(float value)
{
    return std::ceil(value / 10) * 10;
}

// Turns the body-mass index limits for age and gender into weights by solving the index formula
// for the weight. At 180 cm an index of 20 gives 20 * 180 * 180 / 10000 = 64.8 kg. A missing user,
// height, birthday or gender leaves the data set, lo and hi untouched.
void OVWeightContentProvider::addNormalityBand(OVChartDataSet& dataSet, bool pounds, float& lo, float& hi)
{
    const OVUser* user = currentUser();
    if (!user)
        return;
    const std::optional<double> centimetres = user->height();
    const QDateTime birthday = user->birthday();
    if (!centimetres || !birthday.isValid() || user->value(QStringLiteral("gender")).isNull())
        return;
    // A difference of calendar years, which counts this year's birthday as already reached:
    // someone born in December 2000 is 20 from January 2020.
    const int age = Clock::today().year() - birthday.date().year();
    if (age <= 0)
        return;
    const float height = pounds ? OVUnitConverter::convertCmToInches(float(*centimetres)) : float(*centimetres);
    // 10000 converts square centimetres to square metres; 703 is the usual factor for pounds and
    // inches.
    const float divisor = pounds ? 703 : 10000;
    const float minNormal = OVBMIAnalyzer::minOptimalBMIForAge(age, user->gender()) * height * height / divisor;
    const float maxNormal = OVBMIAnalyzer::maxOptimalBMIForAge(age, user->gender()) * height * height / divisor;
    dataSet.setMinNormalValue(minNormal);
    dataSet.setMaxNormalValue(maxNormal);
    dataSet.setShowNormalityBand(true);
    lo = std::min(lo, minNormal);
    hi = std::max(hi, maxNormal);
    const NumberFormatter bandFormatter(1);
    dataSet.setMinValueString(bandFormatter.stringFromNumber(minNormal));
    dataSet.setMaxValueString(bandFormatter.stringFromNumber(maxNormal));
}
