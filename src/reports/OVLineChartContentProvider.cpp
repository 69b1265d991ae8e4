/*
 * Supplies the steps a line chart provider needs to fill a data set: named x ticks for the period,
 * averages of body data, the extremes of the plotted series and y ticks between them. The extremes
 * start from a seed given by the caller, and their result can serve as the bounds for
 * setYScaleForDataSet(). Failed fetches and unbounded values do not raise errors here; they end as
 * a missing average or an empty scale.
 */
#include "reports/OVLineChartContentProvider.h"

#include "model/ManagedObjectAdditions.h"
#include "model/OVBodyData.h"
#include "model/OVSharedCalendar.h"
#include "model/OVUser.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ManagedObject.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

QList<OVScaleMapper> namedTicks(const QStringList& names)
{
    QList<OVScaleMapper> ticks;
    // Positions start at 1, so a plotted period must use its index plus 1 as x to sit on its tick.
    for (qsizetype k = 0; k < names.size(); ++k)
        ticks.append(OVScaleMapper::scaleMapperWithValue(float(k + 1), names.at(k)));
    return ticks;
}

QStringList weekdayNames()
{
    const QLocale locale;
    const int firstWeekday = OVCalendar().firstWeekday();
    QStringList names;
    for (int k = 1; k <= 7; ++k) {
        // Wraps within 1 to 7. With a first weekday of 2, k = 1 gives 2, k = 6 gives 7 and k = 7
        // gives 1.
        const int weekday = (firstWeekday + k - 2) % 7 + 1;
        names.append(locale.dayName(OVSharedCalendar::qtDayOfWeek(weekday), QLocale::ShortFormat));
    }
    return names;
}

QStringList monthNames()
{
    const QLocale locale;
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names.append(locale.monthName(month, QLocale::ShortFormat));
    return names;
}

// Each series' result is the seed for the next, so one pass finds the extreme of all; without
// series the seed comes back.
template <typename Pick> float extremeOfSeries(const QList<OVChartDataSeries>& series, float minimum, Pick pick)
{
    float extreme = minimum;
    for (const OVChartDataSeries& oneSeries : series)
        extreme = pick(oneSeries.values(), extreme);
    return extreme;
}

} // namespace

std::shared_ptr<OVChartDataSet> OVLineChartContentProvider::createDataSetWithSelectedMode(int mode)
{
    auto dataSet = std::make_shared<OVChartDataSet>();
    dataSet->setShowNormalityBand(false);
    switch (mode) {
    case 0:
        dataSet->setXScaleValues(namedTicks(weekdayNames()));
        break;
    case 1:
        dataSet->setXScaleValues(namedTicks(monthTitles()));
        break;
    case 2:
        dataSet->setXScaleValues(namedTicks(monthNames()));
        break;
    default:
        break;
    }
    return dataSet;
}

QStringList OVLineChartContentProvider::monthTitles()
{
    QStringList titles;
    // The same keys in the same order as the month analyzer's bars, oldest week first, which is
    // also the order of datesForLastFourWeeksForDate().
    for (const char* key : {"3 Weeks Ago", "2 Weeks Ago", "Last Week", "Current Week"})
        titles.append(StringTable::localizedString(QString::fromLatin1(key)));
    return titles;
}

void OVLineChartContentProvider::setYScaleForDataSet(OVChartDataSet& dataSet, float minValue, float maxValue,
                                                     float step, LastTick lastTick)
{
    QList<OVScaleMapper> ticks;
    if (std::isfinite(minValue) && std::isfinite(maxValue)) {
        step = std::isfinite(step) ? std::max(step, 1.0f) : 1.0f;
        // From 0 to 1200 by 500, AtOrAboveMaximum allows values below 1700 and ends at 1500, while
        // AtOrBelowMaximum ends at 1000. With a maximum of exactly 1000 both end at 1000.
        const auto beforeTheEnd = [&](float value) {
            return lastTick == LastTick::AtOrAboveMaximum ? value < maxValue + step : value <= maxValue;
        };
        for (float value = std::trunc(minValue); beforeTheEnd(value);) {
            ticks.append(OVScaleMapper::scaleMapperWithValue(value));
            // Truncated so that every tick is whole: from 0, a step of 2.5 gives 2, then 4.
            const float next = std::trunc(value + step);
            // Far from 0 a float may not grow by a step.
            if (next <= value)
                break;
            value = next;
        }
    }
    dataSet.setYScaleValues(ticks);
}

float OVLineChartContentProvider::maxValue(const QList<OVChartPoint>& points, float minimum)
{
    float maximum = minimum;
    for (const OVChartPoint& point : points)
        maximum = std::max(maximum, point.y());
    return maximum;
}

// The seed takes part in the comparison: for 70 and 80 with a seed of 0 the result is 0. To get
// the smallest plotted value, the seed must not be below it.
float OVLineChartContentProvider::minValue(const QList<OVChartPoint>& points, float minimum)
{
    float smallest = minimum;
    for (const OVChartPoint& point : points)
        smallest = std::min(smallest, point.y());
    return smallest;
}

float OVLineChartContentProvider::maxValueForSeries(const QList<OVChartDataSeries>& series, float minimum)
{
    return extremeOfSeries(series, minimum, maxValue);
}

float OVLineChartContentProvider::minValueForSeries(const QList<OVChartDataSeries>& series, float minimum)
{
    return extremeOfSeries(series, minimum, minValue);
}

float OVLineChartContentProvider::minValueForSeriesWith500Step(const QList<OVChartDataSeries>& series, float minimum)
{
    const float smallest = minValueForSeries(series, minimum);
    // An infinite or undefined value passes through unchanged, and setYScaleForDataSet() then
    // makes no ticks. A value such as 1500.4 is also returned as it is, since its whole part
    // already fits.
    if (!std::isfinite(smallest) || std::fmod(std::trunc(smallest), 500.0f) == 0)
        return smallest;
    // Truncation goes towards 0, so a negative value needs one more step to end up below: 1700
    // gives 1500, but -700 gives -500 and then -1000.
    const float wholeSteps = std::trunc(smallest / 500);
    return smallest < 0 ? wholeSteps * 500 - 500 : wholeSteps * 500;
}

QList<store::ManagedObject*> OVLineChartContentProvider::bodyDataForPredicate(const store::Predicate& predicate)
{
    return ManagedObjectAdditions::fetchEntity(OVBodyData::entityName, predicate)
        .value_or(ManagedObjectAdditions::Records());
}

std::optional<float> OVLineChartContentProvider::averageOf(const QList<store::ManagedObject*>& records,
                                                           const QString& key)
{
    if (records.isEmpty())
        return std::nullopt;
    // A record without the attribute still counts in the divisor: 80 and a missing value average
    // 40.
    double sum = 0;
    for (const store::ManagedObject* record : records)
        sum += record->value(key).toDouble();
    return float(sum / records.size());
}

std::optional<float> OVLineChartContentProvider::bodyDataAverageForPredicate(const store::Predicate& predicate,
                                                                             const QString& key)
{
    // A failed fetch arrives as an empty list, so it gives no average, just like a period without
    // records.
    return averageOf(bodyDataForPredicate(predicate), key);
}

bool OVLineChartContentProvider::showsPounds()
{
    return UserDefaults::standardUserDefaults().integerForKey(OVUser::weightUnitKey) != 0;
}
