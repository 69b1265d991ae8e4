#include "reports/charts/OVPolylineStrips.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Few enough segments to keep each strip's outline short, enough to keep the clips few.
constexpr qsizetype pointsPerStrip = 32;

} // namespace

void OVPolylineStrips::stroke(QPainter& painter, const QPolygonF& line, const QPen& pen)
{
    // Caps and joins, even mitred ones, stay within twice the width of their point.
    const qreal width =
        pen.isCosmetic() ? pen.widthF() / std::max<qreal>(painter.deviceTransform().m11(), 1e-6) : pen.widthF();
    const qreal reach = 2 * std::max<qreal>(width, 1);
    forEachStrip(painter, line, reach, line.boundingRect().adjusted(-reach, -reach, reach, reach),
                 [&](qsizetype first, qsizetype last) {
                     // As a path: QPainter draws a polyline of two points as a line, anti-aliased otherwise.
                     QPainterPath path;
                     path.addPolygon(line.mid(first, last - first + 1));
                     painter.strokePath(path, pen);
                 });
}

void OVPolylineStrips::fillDownTo(QPainter& painter, const QPolygonF& line, qreal baseY, const QBrush& brush)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    QPolygonF area;
    forEachStrip(painter, line, 1, areaBounds(line, baseY), [&](qsizetype first, qsizetype last) {
        area.clear();
        area.append(QPointF(line.at(first).x(), baseY));
        std::copy(line.cbegin() + first, line.cbegin() + last + 1, std::back_inserter(area));
        area.append(QPointF(line.at(last).x(), baseY));
        painter.drawPolygon(area);
    });
    painter.restore();
}

QRectF OVPolylineStrips::areaBounds(const QPolygonF& line, qreal baseY)
{
    const QRectF bounds = line.boundingRect();
    return {QPointF(bounds.left(), std::min(bounds.top(), baseY)),
            QPointF(bounds.right(), std::max(bounds.bottom(), baseY))};
}

void OVPolylineStrips::forEachStrip(QPainter& painter, const QPolygonF& line, qreal reach, const QRectF& drawn,
                                    const StripDrawing& draw)
{
    const qsizetype count = line.size();
    if (count == 0)
        return;
    const QTransform device = painter.deviceTransform();
    // Columns are upright only without rotation or shear, and in x order only without a flip.
    if (count <= pointsPerStrip + 1 || device.type() > QTransform::TxScale || device.m11() <= 0) {
        draw(0, count - 1);
        return;
    }
    const QTransform toUser = device.inverted();
    const auto userX = [&toUser](qreal deviceX) { return toUser.map(QPointF(deviceX, 0)).x(); };
    const auto deviceColumn = [&device](const QPointF& point) { return std::floor(device.map(point).x()); };
    // Clipped a unit outside what is drawn, the first and the last strip reach as far as need be.
    const QRectF bounds = drawn.adjusted(-1, -1, 1, 1);
    constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();
    qreal left = -unbounded;
    for (qsizetype start = 0; start < count - 1; start += pointsPerStrip) {
        const qsizetype end = std::min(start + pointsPerStrip, count - 1);
        const qreal right = end == count - 1 ? unbounded : userX(deviceColumn(line.at(end)));
        // The points whose drawing reaches into the strip's columns, and one more either side.
        qsizetype first = start;
        while (first > 0 && line.at(first).x() > left - reach)
            --first;
        qsizetype last = end;
        while (last < count - 1 && line.at(last).x() < right + reach)
            ++last;
        first = std::max<qsizetype>(first - 1, 0);
        last = std::min(last + 1, count - 1);
        const qreal clipLeft = std::max(left, bounds.left());
        const qreal clipRight = std::min(right, bounds.right());
        painter.save();
        painter.setClipRect(QRectF(clipLeft, bounds.top(), clipRight - clipLeft, bounds.height()), Qt::IntersectClip);
        draw(first, last);
        painter.restore();
        left = right;
    }
}
