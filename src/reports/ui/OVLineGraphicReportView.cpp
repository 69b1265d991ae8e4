/*
 * Draws two line charts one above the other on a shared gradient, with a title, a subtitle and
 * unit labels. A change of mode or goal ends in reloadData(), which fetches both data sets and the
 * texts into members and schedules a repaint. paintEvent() works from those members and asks the
 * provider for nothing, so a resize needs no reload. Rectangles count from the bottom-left corner
 * with y growing upwards, and the view's height goes along to the labels and the renderer.
 */
#include "reports/ui/OVLineGraphicReportView.h"

#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/SystemFont.h"
#include "reports/charts/OVChartLabel.h"
#include "reports/charts/OVLineChartRenderer.h"
#include "reports/ui/OVConsumedDeduzovoLineChartView.h"
#include "reports/ui/OVHandleLineChartView.h"

#include <QPainter>

namespace {

const QString weightKey = QStringLiteral("weight");

} // namespace

OVLineGraphicReportView::OVLineGraphicReportView(std::function<QDateTime()> selectedDate, QWidget* parent)
    : QWidget(parent)
    , m_selectedDate(std::move(selectedDate))
{}

OVLineGraphicReportView::~OVLineGraphicReportView() = default;

void OVLineGraphicReportView::setSelectedModeIndex(int index)
{
    m_selectedModeIndex = index;
    reloadData(index);
}

void OVLineGraphicReportView::setDeduzovoGoal(float goal)
{
    m_deduzovoGoal = goal;
    reloadData(m_selectedModeIndex);
}

void OVLineGraphicReportView::reloadData(int period)
{
    m_selectedModeIndex = period;
    // An empty std::function throws when called, so the view needs a real callable before the
    // first reload. One date serves both requests, which keeps the two charts on the same period.
    const QDateTime date = m_selectedDate();
    m_consumedDeduzovoDataSet = m_weightChartContentProvider.dataSetForConsumedDeduzovo(period, date);
    m_weightDataSet = m_weightChartContentProvider.dataSetForWeight(period, date, {weightKey});
    // The texts take no period of their own, so they are read after the requests that hand the
    // provider the period and the date.
    m_title = m_weightChartContentProvider.title();
    m_subtitle = m_weightChartContentProvider.subtitle();
    update();
}

QRectF OVLineGraphicReportView::titleRect() const
{
    return QRectF(40, height() - 30, width() - 80, 30);
}

QRectF OVLineGraphicReportView::subtitleRect() const
{
    const QRectF title = titleRect();
    // In a view 500 high the title covers y 470 to 500 and the subtitle 454 to 470.
    return QRectF(title.x(), title.y() - 16, title.width(), 16);
}

void OVLineGraphicReportView::paintEvent(QPaintEvent*)
{
    // Laid out on the whole view, whatever part of it is repainted.
    const qreal w = width();
    const qreal h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dark line 35 percent above the bottom parts the two charts.
    AngledGradient({{0, NamedColors::white(0.1)},
                    {0.02, NamedColors::white(0.2)},
                    {0.65, NamedColors::white(0.35)},
                    {0.65, NamedColors::white(0.1)},
                    {0.67, NamedColors::white(0.35)},
                    {1, NamedColors::white(0.4)}},
                   -90)
        .fill(painter, QRectF(rect()));

    OVChartLabel(m_title, SystemFont::regular(20), NamedColors::white(1)).drawAt(painter, titleRect().topLeft(), h);
    OVChartLabel(m_subtitle, SystemFont::regular(14), NamedColors::gray()).drawAt(painter, subtitleRect().topLeft(), h);

    // In a view 500 high this chart covers y 30 to 165 and the weight chart 175 to 429. The dark
    // line lies between them, fading from 175 down to 165.
    drawChart(painter, m_consumedDeduzovoDataSet, QRectF(10, 30, w - 30, 0.31 * h - 20));
    drawChart(painter, m_weightDataSet,
              QRectF(30, 0.35 * h, w - 60, 0.6 * h - titleRect().height() - subtitleRect().height()));

    const QFont unitFont = SystemFont::bold(17);
    drawLabelInRect(painter,
                    OVChartLabel(OVHandleLineChartView::weightUnitString(), unitFont, NamedColors::rgb(1, 0.5, 0)),
                    QRectF(10, h - 45, 25, 20));
    drawLabelInRect(painter, OVChartLabel(percentageString(), unitFont, NamedColors::rgb(1, 1, 0)),
                    QRectF(w - 25, h - 45, 15, 20));
    drawLabelInRect(painter,
                    OVChartLabel(OVConsumedDeduzovoLineChartView::kcalString(), unitFont, NamedColors::white(1)),
                    QRectF(10, 10, 40, 20));
}

void OVLineGraphicReportView::drawChart(QPainter& painter, const std::shared_ptr<OVChartDataSet>& dataSet,
                                        const QRectF& rect) const
{
    if (!dataSet)
        return;
    OVLineChartRenderer renderer;
    renderer.setShowVerticalLines(false);
    renderer.setDataSet(dataSet);
    renderer.drawChartInRect(painter, rect, height());
}

void OVLineGraphicReportView::drawLabelInRect(QPainter& painter, const OVChartLabel& label, const QRectF& rect) const
{
    // In a rectangle from y 455 to 475, a label 17 high gets y = 455 + 20 - 17 = 458, so the two
    // top edges meet.
    label.drawAt(painter, QPointF(rect.x(), rect.y() + rect.height() - label.size().height()), height());
}
