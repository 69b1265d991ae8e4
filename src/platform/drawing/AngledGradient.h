#pragma once

#include <QColor>
#include <QGradientStops>
#include <QLinearGradient>
#include <QRectF>

class QPainter;
class QPainterPath;

// A linear gradient laid over a shape at an angle in degrees, counted as on a y-up view: at 0 the first stop
// lies at the left edge, at 90 at the bottom edge, at -90 at the top edge. The gradient spans the shape's bounds
// exactly, so the first and the last stop touch its outermost corners along the angle.
class AngledGradient
{
public:
    AngledGradient(QGradientStops stops, qreal angleDegrees);

    // Stops outside 0 to 1 are clamped (Qt would drop them).
    static QGradientStops clampedStops(QGradientStops stops);
    // Two stops at one location make a hard edge from the first colour to the second. Qt keeps only the last stop
    // of a location, so the first is moved a hair's breadth before it (after it at location 0).
    static QGradientStops hardEdgedStops(QGradientStops stops);

    QLinearGradient over(const QRectF& bounds) const;
    void fill(QPainter& painter, const QRectF& rect) const;
    void fill(QPainter& painter, const QPainterPath& path) const;

private:
    QGradientStops m_stops;
    qreal m_angleDegrees;
};
