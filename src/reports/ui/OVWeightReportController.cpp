#include "reports/ui/OVWeightReportController.h"

#include "platform/foundation/StringTable.h"
#include "reports/OVDeduzovoAnalyzer.h"
#include "reports/OVDeduzovoMonthAnalyzer.h"
#include "reports/OVLineChartContentProvider.h"
#include "reports/ui/OVConsumedDeduzovoLineChartView.h"
#include "reports/ui/OVWeightChartTitleView.h"
#include "reports/ui/OVWeightComponentsLineChartView.h"
#include "reports/ui/OVWeightLineChartView.h"

OVWeightReportController::OVWeightReportController(Views views, std::function<QDateTime()> selectedDate,
                                                   QObject* parent)
    : QObject(parent)
    , m_views(views)
    , m_selectedDate(std::move(selectedDate))
{
    m_views.titleView->setScaleDataProvider(m_views.deduzovoView);
}

void OVWeightReportController::setSelectedDates()
{
    const QDateTime date = m_selectedDate();
    for (OVChartView* view :
         std::initializer_list<OVChartView*>{m_views.deduzovoView, m_views.weightComponentsView, m_views.weightView})
        view->contentProvider()->setSelectedDate(date);
}

void OVWeightReportController::reloadData(int period)
{
    m_selectedMode = period;
    setSelectedDates();
    m_views.deduzovoView->reloadData(period);
    m_views.titleView->setScaleMappers(m_views.deduzovoView->xScaleMappers());
    m_views.titleView->setOriginX(m_views.deduzovoView->originX());
    updateTitle(period);
    m_views.weightView->reloadData(period);
    m_views.weightComponentsView->reloadData(period);
}

void OVWeightReportController::reloadWeightData(int period)
{
    m_selectedMode = period;
    setSelectedDates();
    m_views.weightView->reloadData(period);
    m_views.weightComponentsView->reloadData(period);
}

void OVWeightReportController::updateTitle(int period)
{
    const QDateTime date = m_selectedDate();
    const QDateTime lastDay = OVDeduzovoAnalyzer::lastDayOfWeekForDate(date);
    OVWeightChartTitleView* title = m_views.titleView;
    switch (period) {
    case 0:
        title->setTitle(StringTable::localizedString(QStringLiteral("Week")));
        title->setSubtitle(
            OVDeduzovoAnalyzer::subtitleFromDate(OVDeduzovoAnalyzer::firstDayOfWeekForDate(date), lastDay));
        break;
    case 1: {
        const QList<QDateTime> weeks = OVDeduzovoMonthAnalyzer::datesForLastFourWeeksForDate(lastDay);
        title->setTitle(StringTable::localizedString(QStringLiteral("4 Weeks")));
        if (!weeks.isEmpty())
            title->setSubtitle(OVDeduzovoAnalyzer::subtitleFromDate(
                OVDeduzovoAnalyzer::firstDayOfWeekForDate(weeks.first()), lastDay));
        break;
    }
    case 2:
        title->setTitle(StringTable::localizedString(QStringLiteral("Year")));
        title->setSubtitle(QString::number(date.date().year()));
        break;
    default:
        break;
    }
    title->update();
}
