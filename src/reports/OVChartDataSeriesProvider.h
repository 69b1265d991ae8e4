#pragma once

#include "reports/charts/OVChartDataSeries.h"

#include <QDateTime>
#include <QList>

#include <functional>

class OVChartDataSet;

namespace store {
class Predicate;
}

// Makes one series of the energy chart for a period around the selected date (0 week, 1 four weeks, 2 year): a
// point per part of the period at x = 1..n, and, for each point, the date a double-click on it opens. A provider
// serves one reload: it is asked once and its dates are read right after.
class OVChartDataSeriesProvider
{
public:
    virtual ~OVChartDataSeriesProvider() = default;

    // A new series; a provider may also add series of its own to the data set (the energy goal line).
    virtual OVChartDataSeries dataSeriesForIndex(int index, const QDateTime& selectedDate, OVChartDataSet& dataSet) = 0;
    // One date per point made so far, in point order.
    const QList<QDateTime>& chartDates() const { return m_chartDates; }

protected:
    void setChartDates(const QList<QDateTime>& dates) { m_chartDates = dates; }
    // A grey line with a shaded area and a callout with a pointer at every point, whose value is `valueOfPart` of
    // the part's filter over the current user's records.
    OVChartDataSeries calloutSeriesOfParts(int index, const QDateTime& selectedDate,
                                           const std::function<float(const store::Predicate&)>& valueOfPart);

private:
    QList<QDateTime> m_chartDates;
};
