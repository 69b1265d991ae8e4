#pragma once

#include "reports/charts/OVChartDataSet.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace store {
class ManagedObject;
class Predicate;
} // namespace store

// Fills a new data set for one of the weight report's line charts on every reload, for a period around the
// selected date (0 week, 1 four weeks, 2 year): the period's x ticks at 1..n, the series and the y ticks. It
// keeps the date behind each plotted period, so that a click on a point can open it.
class OVLineChartContentProvider
{
public:
    virtual ~OVLineChartContentProvider() = default;

    virtual std::shared_ptr<OVChartDataSet> dataSetForMode(int mode) = 0;
    // After each dataSetForMode(): one date per plotted period, in x order.
    const QList<QDateTime>& chartDates() const { return m_chartDates; }
    QDateTime selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime& date) { m_selectedDate = date; }

    // A data set with the period's x ticks, named by the short weekday names from the calendar's first weekday on,
    // the four week titles or the short month names; none for any other period.
    static std::shared_ptr<OVChartDataSet> createDataSetWithSelectedMode(int mode);
    // "3 Weeks Ago", "2 Weeks Ago", "Last Week", "Current Week", localised.
    static QStringList monthTitles();
    // Where the y ticks end: at the first at or above the maximum, or at the last that does not pass it.
    enum class LastTick
    {
        AtOrAboveMaximum,
        AtOrBelowMaximum
    };
    // Ticks from `minValue` (truncated to a whole number) by whole steps up to `maxValue` as `lastTick` says.
    // A step below 1 counts as 1; without a finite minimum and maximum there are no ticks.
    static void setYScaleForDataSet(OVChartDataSet& dataSet, float minValue, float maxValue, float step,
                                    LastTick lastTick = LastTick::AtOrAboveMaximum);
    // The largest and the smallest of the seed and every point's value.
    static float maxValue(const QList<OVChartPoint>& points, float minimum);
    static float minValue(const QList<OVChartPoint>& points, float minimum);
    static float maxValueForSeries(const QList<OVChartDataSeries>& series, float minimum);
    static float minValueForSeries(const QList<OVChartDataSeries>& series, float minimum);
    // minValueForSeries() down to a multiple of 500, unless its whole part already is one.
    static float minValueForSeriesWith500Step(const QList<OVChartDataSeries>& series, float minimum);

    // The body data the filter selects; none when the fetch fails.
    static QList<store::ManagedObject*> bodyDataForPredicate(const store::Predicate& predicate);
    // The average of the attribute over the records (a record without it counts as 0); none without records.
    static std::optional<float> averageOf(const QList<store::ManagedObject*>& records, const QString& key);
    // The user default "OVWeightUnitKey": weights in pounds and heights in inches.
    static bool showsPounds();

protected:
    // averageOf() the body data the filter selects.
    static std::optional<float> bodyDataAverageForPredicate(const store::Predicate& predicate, const QString& key);

    void setChartDates(const QList<QDateTime>& dates) { m_chartDates = dates; }
    void appendChartDate(const QDateTime& date) { m_chartDates.append(date); }

private:
    QList<QDateTime> m_chartDates;
    QDateTime m_selectedDate;
};
