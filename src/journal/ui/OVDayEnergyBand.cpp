#include "journal/ui/OVDayEnergyBand.h"

#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/NamedColors.h"
#include "reports/ui/OVActivitiesChartView.h"
#include "reports/ui/OVDeduzovoChartView.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

// The sizes the two charts are laid out for: the bar's labels and the gauge's rows fit exactly.
constexpr int deduzovoChartHeight = 85;
constexpr int activitiesChartWidth = 200;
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

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_deduzovoChartView, 1, Qt::AlignVCenter);
    layout->addWidget(m_activitiesChartView, 0, Qt::AlignVCenter);
}

void OVDayEnergyBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    AngledGradient({{0.0, NamedColors::rgb(0.28, 0.30, 0.35)},
                    {0.04, NamedColors::rgb(0.42, 0.47, 0.54)},
                    {1.0, NamedColors::rgb(0.54, 0.59, 0.65)}},
                   -90)
        .fill(painter, QRectF(rect()));
}
