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
    const QPointF direction(std::cos(radians), -std::sin(radians));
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
