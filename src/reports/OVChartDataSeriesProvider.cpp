/*
 * Builds the styled series that the energy providers share: the period is split into parts, the
 * given function values each part's filter, and the part's date is kept for later.
 */
#include "reports/OVChartDataSeriesProvider.h"

#include "model/OVUserManager.h"
#include "platform/drawing/NamedColors.h"
#include "reports/OVLineChartPeriods.h"

OVChartDataSeries
OVChartDataSeriesProvider::calloutSeriesOfParts(int index, const QDateTime& selectedDate,
                                                const std::function<float(const store::Predicate&)>& valueOfPart)
{
    OVChartDataSeries series;
    series.setSeriesColor(NamedColors::gray());
    series.setDrawSeriesGradient(true);
    series.setShowValuesHighlighting(true);
    series.setShowValuePointers(true);
    series.setValueColor(NamedColors::lightGray());
    const QList<OVLineChartPeriods::Part> parts =
        OVLineChartPeriods::partsForMode(index, selectedDate, OVUserManager::sharedUserManager().currentUser());
    // Point and date are added in the same pass, so the date at index k belongs to the point at x
    // = k + 1.
    for (qsizetype k = 0; k < parts.size(); ++k) {
        series.addPoint(OVChartPoint::pointWithX(float(k + 1), valueOfPart(parts.at(k).filter)));
        // Dates pile up over calls, so a second series from the same provider would append to
        // those of the first.
        m_chartDates.append(parts.at(k).date);
    }
    return series;
}
