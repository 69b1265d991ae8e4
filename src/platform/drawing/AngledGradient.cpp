#include "platform/drawing/AngledGradient.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

AngledGradient::AngledGradient(QGradientStops stops, qreal angleDegrees)
    : m_stops(hardEdgedStops(clampedStops(std::move(stops))))
    , m_angleDegrees(angleDegrees)
{}

QGradientStops AngledGradient::clampedStops(QGradientStops stops)
{
    for (QGradientStop& stop : stops)
        stop.first = std::clamp(stop.first, 0.0, 1.0);
    return stops;
}

QGradientStops AngledGradient::hardEdgedStops(QGradientStops stops)
{
    // Far below a device pixel, yet apart for Qt's table of gradient colours.
    constexpr qreal hairsBreadth = 1e-6;
    for (qsizetype index = 1; index < stops.size(); ++index) {
        QGradientStop& previous = stops[index - 1];
        QGradientStop& stop = stops[index];
        if (stop.first != previous.first)
            continue;
        if (stop.first > 0)
            previous.first -= hairsBreadth;
        else
            stop.first += hairsBreadth;
    }
    return stops;
}

QLinearGradient AngledGradient::over(const QRectF& bounds) const
{
    const qreal radians = qDegreesToRadians(m_angleDegrees);
    // On screen y grows downwards, so an angle that points up on a y-up view points to smaller y here.
    // At a multiple of 90 degrees the gradient runs exactly along an axis (cos(90 degrees) is not quite 0 in
    // floating point), which lets Qt fill each span of a vertical gradient with one colour.
    const auto exact = [](qreal component) { return std::abs(component) < 1e-9 ? 0.0 : component; };
    const QPointF direction(exact(std::cos(radians)), exact(-std::sin(radians)));
    const qreal halfLength = (std::abs(bounds.width() * direction.x()) + std::abs(bounds.height() * direction.y())) / 2;
    const QPointF centre = bounds.center();
    QLinearGradient gradient(centre - direction * halfLength, centre + direction * halfLength);
    gradient.setStops(m_stops);
    return gradient;
}

void AngledGradient::fill(QPainter& painter, const QRectF& rect) const
{
    painter.fillRect(rect, over(rect));
}

void AngledGradient::fill(QPainter& painter, const QPainterPath& path) const
{
    painter.fillPath(path, over(path.boundingRect()));
}
