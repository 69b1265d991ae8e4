/*
 * Supplies line charts with access to their typed renderer and with shared drawing of legends and
 * unit labels. Callers give positions from the view's bottom left, and the helpers convert them
 * with its current height.
 */
#include "reports/ui/OVLineChartView.h"

#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/SystemFont.h"
#include "reports/charts/OVLineChartRenderer.h"

#include <QPainter>

OVLineChartRenderer* OVLineChartView::lineChartRenderer()
{
    // Null when the view makes no renderer and also when it makes one of another kind, so callers
    // have to check.
    return dynamic_cast<OVLineChartRenderer*>(chartRenderer());
}

QList<QPainterPath> OVLineChartView::clickablePaths()
{
    const OVLineChartRenderer* renderer = lineChartRenderer();
    return renderer ? renderer->clickablePaths() : QList<QPainterPath>();
}

OVChartLabel OVLineChartView::attributedStringForLegendWithString(const QString& text, std::optional<QColor> color)
{
    return OVChartLabel(text, SystemFont::regular(12), color.value_or(NamedColors::black()));
}

void OVLineChartView::drawLegend(QPainter& painter, const QList<QColor>& colors, const QStringList& strings,
                                 qreal y) const
{
    qreal offset = 20;
    // Going backwards keeps the strings in reading order. In a view 600 wide, a text of 40 starts
    // at 525 with its circle at 505, and the next text to the left ends at 473.
    for (qsizetype i = strings.size() - 1; i >= 0; --i) {
        const OVChartLabel label = attributedStringForLegendWithString(strings[i]);
        const qreal left = width() - (offset + label.size().width() + 15);
        label.drawAt(painter, QPointF(left, y + 6), height());
        // value() yields a default colour when there are fewer colours than strings, where
        // indexing would run past the end.
        drawLegendCircle(painter, QPointF(left - 20, y + 13), colors.value(i));
        offset += label.size().width() + 52;
    }
}

void OVLineChartView::drawUnitLabel(QPainter& painter, const QString& text, const QPointF& bottomLeft) const
{
    OVChartLabel(text, SystemFont::bold(15), NamedColors::white(1)).drawAt(painter, bottomLeft, height());
}

void OVLineChartView::drawLegendCircle(QPainter& painter, const QPointF& centre, const QColor& color) const
{
    painter.save();
    painter.setPen(QPen(NamedColors::black(), 1));
    painter.setBrush(color);
    painter.drawEllipse(BottomLeftGeometry::toQt(centre, height()), 6, 6);
    painter.restore();
}
