/*
 * Paints the band back to front: the gradient, the title, the subtitle, then the axis labels. The
 * tick offsets are fetched from the provider during the paint, while the label texts and the
 * origin are set beforehand from outside.
 */
#include "reports/ui/OVWeightChartTitleView.h"

#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/SystemFont.h"
#include "reports/charts/OVChartLabel.h"
#include "reports/charts/OVLineChartRenderer.h"
#include "reports/ui/OVScaleDataProvider.h"

#include <QPainter>

QRectF OVWeightChartTitleView::titleRect() const
{
    return QRectF(40, height() - 30, width() - 80, 30);
}

void OVWeightChartTitleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    AngledGradient({{0, NamedColors::white(0.1)}, {0.02, NamedColors::white(0.2)}, {1, NamedColors::white(0.35)}}, -90)
        .fill(painter, QRectF(rect()));
    const QRectF title = titleRect();
    OVChartLabel(m_title, SystemFont::regular(20), NamedColors::white(1)).drawAt(painter, title.topLeft(), height());
    OVChartLabel(m_subtitle, SystemFont::regular(14), NamedColors::gray())
        .drawAt(painter, title.topLeft() - QPointF(0, 16), height());
    // Without a provider the offsets of the last paint stay in use.
    if (m_scaleDataProvider)
        m_xScaleCoordinates = m_scaleDataProvider->xScaleCoordinates();
    // Stops at the shorter list, so a label without a tick is left out. With an origin of 30, a
    // tick at 100 and a label 20 wide, the label starts at 120 and is centred on 130.
    for (qsizetype k = 0; k < m_scaleMappers.size() && k < m_xScaleCoordinates.size(); ++k) {
        const OVChartLabel label = OVLineChartRenderer::scaleAttributedStringForString(m_scaleMappers[k].valueName());
        label.drawAt(painter, QPointF(m_originX + m_xScaleCoordinates[k] - label.size().width() / 2, height() - 65),
                     height());
    }
}
