/*
 * Keeps the data set and the renderer apart and joins them only while painting. Reloading replaces
 * the data set and schedules a repaint; painting fills the background, hands the data set to the
 * renderer and then lets a subclass draw on top. Without a provider, data set or renderer, the
 * background and the additions are still painted.
 */
#include "reports/ui/OVChartView.h"

#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/NamedColors.h"
#include "reports/OVLineChartContentProvider.h"
#include "reports/charts/OVChartRenderer.h"

#include <QPainter>

OVChartView::OVChartView(QWidget* parent)
    : QWidget(parent)
{}

OVChartView::~OVChartView() = default;

void OVChartView::setContentProvider(std::shared_ptr<OVLineChartContentProvider> provider)
{
    m_contentProvider = std::move(provider);
}

void OVChartView::setSelectedModeIndex(int index)
{
    m_selectedModeIndex = index;
    reloadData(index);
}

void OVChartView::reloadData(int period)
{
    m_selectedModeIndex = period;
    m_dataSet = m_contentProvider ? m_contentProvider->dataSetForMode(period) : nullptr;
    update();
}

OVChartRenderer* OVChartView::chartRenderer()
{
    // The flag, not the pointer, records that the factory was asked, so a null answer is kept too
    // and not requested again at each painting.
    if (!m_rendererMade) {
        m_chartRenderer = createChartRenderer();
        m_rendererMade = true;
    }
    return m_chartRenderer.get();
}

std::unique_ptr<OVChartRenderer> OVChartView::createChartRenderer() const
{
    return nullptr;
}

QRectF OVChartView::chartRect() const
{
    return QRectF(2, 2, width() - 2, height() - 2);
}

void OVChartView::replaceChartRenderer(std::unique_ptr<OVChartRenderer> renderer)
{
    m_chartRenderer = std::move(renderer);
    m_rendererMade = true;
}

void OVChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    AngledGradient({{0, NamedColors::white(0.1)}, {1, NamedColors::white(0.4)}}, -90).fill(painter, QRectF(rect()));
    if (OVChartRenderer* renderer = chartRenderer(); renderer && m_dataSet) {
        // Whatever the renderer changes on the painter is undone before the additions are drawn.
        painter.save();
        renderer->setDataSet(m_dataSet);
        renderer->drawChartInRect(painter, chartRect(), height());
        painter.restore();
    }
    drawAdditions(painter);
}

void OVChartView::drawAdditions(QPainter&)
{}
