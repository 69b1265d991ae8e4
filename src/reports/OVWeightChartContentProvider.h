#pragma once

#include "reports/charts/OVChartDataSet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace store {
class Predicate;
}

// The two charts of the single weight chart for a period around a date (0 week, 1 four weeks, 2 year): the energy
// eaten per day in each part of the period under the energy goal, and the average body weight of each part with
// the weight goal, in the unit the user chose. Making either data set sets the period's title and subtitle.
class OVWeightChartContentProvider
{
public:
    const QString& title() const { return m_title; }
    const QString& subtitle() const { return m_subtitle; }

    // The goal line, then the energy of every part, 0 included, on y ticks every 750 from 0 up to the highest
    // energy, 3000 at least, the last tick not above it.
    std::shared_ptr<OVChartDataSet> dataSetForConsumedDeduzovo(int period, const QDateTime& selectedDate);
    // The goal line when the user has a goal other than 0, then one orange line per body-data attribute with a
    // point for each part that has body data; a week or a month of the longer periods leaves its last day out.
    // The y ticks run every 1 from the lowest value (65 kg at most) to one above the highest (72 kg at least),
    // the last not above it.
    std::shared_ptr<OVChartDataSet> dataSetForWeight(int period, const QDateTime& selectedDate,
                                                     const QStringList& keys);

    // The average of the attribute over the body data the filter selects, none when no record matches. The
    // records and the average go to the log at debug level.
    static std::optional<float> weightAverageForPredicate(const store::Predicate& predicate, const QString& key);

private:
    void setTitles(int period, const QDateTime& selectedDate);

    QString m_title;
    QString m_subtitle;
};
