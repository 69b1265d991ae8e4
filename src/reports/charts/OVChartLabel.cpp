#include "reports/charts/OVChartLabel.h"

#include "platform/drawing/BottomLeftGeometry.h"

#include <QFontMetricsF>
#include <QPainter>

OVChartLabel::OVChartLabel(QString text, QFont font, QColor color, std::optional<Shadow> shadow)
    : m_text(std::move(text))
    , m_font(std::move(font))
    , m_color(std::move(color))
    , m_shadow(std::move(shadow))
{
    const QFontMetricsF metrics(m_font);
    m_size = QSizeF(metrics.horizontalAdvance(m_text), metrics.height());
    m_descent = metrics.descent();
}

void OVChartLabel::drawAt(QPainter& painter, const QPointF& bottomLeft, qreal viewHeight) const
{
    const QPointF baseline = BottomLeftGeometry::textBaseline(bottomLeft, m_descent, viewHeight);
    if (!m_shadow) {
        drawText(painter, baseline);
        return;
    }
    // Glyphs may reach a little beyond their advance and line.
    constexpr qreal inkMargin = 2;
    const QRectF area = BottomLeftGeometry::toQt(QRectF(bottomLeft, m_size), viewHeight)
                            .adjusted(-inkMargin, -inkMargin, inkMargin, inkMargin);
    m_shadow->draw(painter, area, [&](QPainter& layer) { drawText(layer, baseline); });
}

void OVChartLabel::drawText(QPainter& painter, const QPointF& baseline) const
{
    painter.save();
    // QPainter resolves a font it is given anew, and finds its glyphs again, even when it has it already.
    if (painter.font() != m_font)
        painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(baseline, m_text);
    painter.restore();
}
