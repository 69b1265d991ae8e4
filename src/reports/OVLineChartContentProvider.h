#pragma once

#include "reports/charts/OVChartDataSet.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace store {
class Predicate;
}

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
    // Ticks from `minValue` (truncated to a whole number) by whole steps up to the first at or above `maxValue`.
    // A step below 1 counts as 1; without a finite minimum and maximum there are no ticks.
    static void setYScaleForDataSet(OVChartDataSet& dataSet, float minValue, float maxValue, float step);
    // The largest and the smallest of the seed and every point's value.
    static float maxValue(const QList<OVChartPoint>& points, float minimum);
    static float minValue(const QList<OVChartPoint>& points, float minimum);
    static float maxValueForSeries(const QList<OVChartDataSeries>& series, float minimum);
    static float minValueForSeries(const QList<OVChartDataSeries>& series, float minimum);
    // minValueForSeries() down to a multiple of 500, unless its whole part already is one.
    static float minValueForSeriesWith500Step(const QList<OVChartDataSeries>& series, float minimum);

protected:
    // The average of the attribute over the body data the filter selects (a record without it counts as 0); none
    // when no record matches.
    static std::optional<float> bodyDataAverageForPredicate(const store::Predicate& predicate, const QString& key);
    // The user default "OVWeightUnitKey": weights in pounds and heights in inches.
    static bool showsPounds();

    void setChartDates(const QList<QDateTime>& dates) { m_chartDates = dates; }
    void appendChartDate(const QDateTime& date) { m_chartDates.append(date); }

private:
    QList<QDateTime> m_chartDates;
    QDateTime m_selectedDate;
};
