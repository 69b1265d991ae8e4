#pragma once

#include "reports/OVNutrientAverages.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class OVReportBarChartView;

// What the report page draws of one period: its titles, one bar per part of the period with its nutrient day
// averages, the averages of the whole period, the energy burned and the credit, and where a click on a bar leads.
// The page asks in this order on every reload: willReload, the three titles, the number of bars, per bar its
// title and then its averages, the total averages, didReload.
class OVReportBarChartViewDataSource
{
public:
    virtual ~OVReportBarChartViewDataSource() = default;

    virtual void willReloadDataForReportBarChartView(OVReportBarChartView* view) = 0;
    virtual QString titleForReportBarChartView(OVReportBarChartView* view) = 0;
    virtual QString subtitleForReportBarChartView(OVReportBarChartView* view) = 0;
    virtual QString totalTitleForReportBarChartView(OVReportBarChartView* view) = 0;
    virtual unsigned numberOfBarsForReportBarChartView(OVReportBarChartView* view) = 0;
    // The title of a bar.
    virtual QString reportBarChartView(OVReportBarChartView* view, unsigned bar) = 0;
    // The day averages of the keys over a bar's part of the period.
    virtual OVNutrientAverages reportBarChartView(OVReportBarChartView* view, unsigned bar,
                                                  const QStringList& nutrientKeys) = 0;
    virtual OVNutrientAverages totalNutrientDayAveragesForReportBarChartView(OVReportBarChartView* view) = 0;
    virtual void didReloadDataForReportBarChartView(OVReportBarChartView* view) = 0;

    // A line under a bar's title; none when the bar has none.
    virtual std::optional<QString> getAdditionalLabelAtIndex(int index) = 0;
    virtual bool supportsAdditionalLabels() = 0;
    virtual QString additionalLabelHeader() = 0;
    virtual float burnedDeduzovoForCurrentUser() = 0;
    virtual float deduzovoCreditForCurrentUser() = 0;

    virtual bool areBarsClickable() = 0;
    // The date a click on the bar drills down to; none when the bar has none.
    virtual std::optional<QDateTime> getIntermediateDateAtIndex(int index) = 0;
};
