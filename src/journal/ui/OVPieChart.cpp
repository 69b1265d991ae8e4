/*
 * Paints in three passes over the same circle: the slice fills, then all slice outlines, then the
 * ring. Each slice starts where the one before it ended, so the order of the values sets their
 * places. Values that add up to less than 100 leave the rest of the circle unfilled.
 */
#include "journal/ui/OVPieChart.h"

#include "platform/drawing/NamedColors.h"
#include "platform/drawing/Shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr qreal radiusInset = 5;
// 100 percent make 360 degrees; a value of 25 spans 90.
constexpr qreal degreesPerPercent = 3.6;

} // namespace

OVPieChart::OVPieChart(QWidget* parent)
    : QWidget(parent)
{}

void OVPieChart::setChartData(std::optional<OVPieChartData> data)
{
    m_chartData = std::move(data);
    update();
}

void OVPieChart::paintEvent(QPaintEvent*)
{
    if (!m_chartData)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QPointF centre = bounds.center();
    // The inset leaves room for the ring's stroke and shadow: a 200 by 100 widget gives a radius
    // of 45.
    const qreal radius = std::min(bounds.width(), bounds.height()) / 2 - radiusInset;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    // Qt's arcs turn counter-clockwise on screen from 3 o'clock, as the slices do.
    QList<QPainterPath> slices;
    qreal start = 0;
    for (const OVPieChartValue& value : m_chartData->percentValues()) {
        const qreal end = start + value.percent() * degreesPerPercent;
        // A value of 0 is left out, as its path would be outlined as a line from the centre to the
        // rim.
        if (end > start) {
            QPainterPath slice(centre);
            slice.arcTo(circle, start, end - start);
            slice.closeSubpath();
            painter.fillPath(slice, value.color());
            slices.append(slice);
        }
        start = end;
    }

    const Shadow sliceShadow(QPointF(0, 1), 1, NamedColors::white(0.45));
    sliceShadow.draw(painter, bounds, [&slices](QPainter& layer) {
        layer.setPen(QPen(NamedColors::darkGray(), 1));
        // Outlined after all fills, so no neighbour's fill covers part of an outline.
        for (const QPainterPath& slice : slices)
            layer.drawPath(slice);
    });
    const Shadow ringShadow(QPointF(1.2, 2), 3, NamedColors::white(0.12));
    ringShadow.draw(painter, bounds, [&circle](QPainter& layer) {
        layer.setPen(QPen(NamedColors::black(), 2));
        layer.setBrush(Qt::NoBrush);
        layer.drawEllipse(circle);
    });
}
