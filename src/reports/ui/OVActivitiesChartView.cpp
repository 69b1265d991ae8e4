/*
 * Draws a horizontal bar of coloured bands with a line and a marker at its centre, and rows of
 * titles and values beneath. The bands and rows come from the content object, while the bar's
 * rectangle is worked out in one place, so that the line, the marker and the right edge of the
 * text agree. Geometry is in bottom-left coordinates, with y growing upwards, and is turned into
 * Qt's when drawn.
 */
#include "reports/ui/OVActivitiesChartView.h"

#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/NamedColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace {

// Room left of the bar for the row titles.
constexpr qreal barLeftMargin = 40;
constexpr qreal barTopMargin = 9;
// The marker over the centre: its apex and its base above the bar's top edge, and its half width.
constexpr qreal markerApexHeight = 2;
constexpr qreal markerBaseHeight = 9;
constexpr qreal markerHalfWidth = 3.5;
constexpr qreal firstRowY = 42;
constexpr qreal rowHeight = 14;
constexpr qreal titleGap = 5;
constexpr qreal faintAlpha = 0.6;

} // namespace

OVActivitiesChartView::OVActivitiesChartView(QWidget* parent)
    : OVRoundedChartView(parent)
    , m_positiveCreditColor(NamedColors::hsb(80.0 / 360, 0.35, 0.95))
{}

QRectF OVActivitiesChartView::barBounds(const QSizeF& canvas) const
{
    // The left margin is taken off the width too, so the bar's right edge is the canvas's: at a
    // width of 300 it runs from 40 to 300.
    return {barLeftMargin, height() - barHeight() - barTopMargin, canvas.width() - barLeftMargin, barHeight()};
}

void OVActivitiesChartView::draw(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    // From here on the helpers need only the canvas size, as its top-left corner is the painter's
    // origin.
    painter.translate(rect.topLeft());
    const QSizeF canvas = rect.size();
    fillBar(painter, canvas, m_content.barDistributionBands());
    const QRectF bounds = barBounds(canvas);
    drawVerticalLine(painter, canvas, bounds.center().x(), bounds.y());
    finishBar(painter, canvas);
    drawMarker(painter, canvas);
    drawLabelRows(painter, canvas);
    painter.restore();
}

void OVActivitiesChartView::drawRect(QPainter& painter) const
{
    draw(painter, rect());
}

QColor OVActivitiesChartView::color(OVChartColor name) const
{
    return name == OVChartColor::PositiveCredit ? m_positiveCreditColor : OVRoundedChartView::color(name);
}

void OVActivitiesChartView::drawMarker(QPainter& painter, const QSizeF& canvas) const
{
    const QRectF bounds = barBounds(canvas);
    const qreal centre = bounds.center().x();
    // With y upwards, y() is the bar's lower edge and the sum its upper one. In a view 100 high
    // that is 91, which puts the apex at 93 and the base at 100, the view's top edge.
    const qreal top = bounds.y() + bounds.height();
    const QPolygonF triangle{
        BottomLeftGeometry::toQt(QPointF(centre, top + markerApexHeight), canvas.height()),
        BottomLeftGeometry::toQt(QPointF(centre + markerHalfWidth, top + markerBaseHeight), canvas.height()),
        BottomLeftGeometry::toQt(QPointF(centre - markerHalfWidth, top + markerBaseHeight), canvas.height())};
    QPainterPath marker;
    marker.addPolygon(triangle);
    painter.fillPath(marker, NamedColors::white(1));
}

void OVActivitiesChartView::drawLabelRows(QPainter& painter, const QSizeF& canvas) const
{
    const QList<OVActivitiesChartContent::Row> rows = m_content.labelRows();
    qreal widestValue = 0;
    // Measured over all rows before drawing, each in its own font, so that the titles line up
    // whatever their values' widths.
    for (const OVActivitiesChartContent::Row& row : rows)
        widestValue = std::max(widestValue, QFontMetricsF(rowFont(row.style)).horizontalAdvance(row.value));
    const qreal right = barBounds(canvas).right();
    qreal y = firstRowY;
    for (const OVActivitiesChartContent::Row& row : rows) {
        const QFont font = rowFont(row.style);
        const QFontMetricsF metrics(font);
        const QColor color = rowColor(row.style);
        // Both columns are right-aligned: with right at 300 and a widest value of 40, values end
        // at 300 and titles at 255.
        drawText(painter, canvas, QPointF(right - metrics.horizontalAdvance(row.value), y), row.value, font, color);
        drawText(painter, canvas, QPointF(right - widestValue - titleGap - metrics.horizontalAdvance(row.title), y),
                 row.title, font, color);
        // Rows go downwards, at 42, 28, 14 and so on.
        y -= rowHeight;
    }
}

QFont OVActivitiesChartView::rowFont(OVActivitiesChartContent::Row::Style style) const
{
    return style == OVActivitiesChartContent::Row::Style::Emphasized ? systemFont(12, true) : systemFont(11);
}

QColor OVActivitiesChartView::rowColor(OVActivitiesChartContent::Row::Style style)
{
    return NamedColors::white(1, style == OVActivitiesChartContent::Row::Style::Faint ? faintAlpha : 1);
}
