/*
 * Lays out two charts side by side in a band of fixed height, the bar taking the spare width and
 * the gauge keeping its size.
 */
#include "journal/ui/OVDayEnergyBand.h"

#include "reports/ui/OVActivitiesChartView.h"
#include "reports/ui/OVDeduzovoChartView.h"

#include <QHBoxLayout>

namespace {

// The sizes the two charts are laid out for: the bar's labels and the gauge's rows fit exactly.
constexpr int deduzovoChartHeight = 85;
constexpr int activitiesChartWidth = 200;
// In a band 120 high this leaves 24 pixels for the layout's top and bottom margins together.
constexpr int activitiesChartHeight = 96;

} // namespace

OVDayEnergyBand::OVDayEnergyBand(QWidget* parent)
    : QWidget(parent)
    , m_deduzovoChartView(new OVDeduzovoChartView)
    , m_activitiesChartView(new OVActivitiesChartView)
{
    setFixedHeight(bandHeight);
    m_deduzovoChartView->setObjectName(QStringLiteral("deduzovoChartView"));
    m_deduzovoChartView->setDrawTotalDeduzovo(false);
    m_deduzovoChartView->setFixedHeight(deduzovoChartHeight);
    m_activitiesChartView->setObjectName(QStringLiteral("activitiesChartView"));
    m_activitiesChartView->setFixedSize(activitiesChartWidth, activitiesChartHeight);

    // The charts were created without a parent; adding them to this layout makes the band their
    // owner.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_deduzovoChartView, 1, Qt::AlignVCenter);
    layout->addWidget(m_activitiesChartView, 0, Qt::AlignVCenter);
}
