#pragma once

#include <QPointF>
#include <QRectF>

// Positions given with the origin at the bottom-left corner of a view and y growing upwards, mapped to Qt's
// top-left origin with y growing downwards, and back. The mapping is its own inverse.
class BottomLeftGeometry
{
public:
    static QPointF toQt(const QPointF& point, qreal viewHeight);
    static QRectF toQt(const QRectF& rect, qreal viewHeight);
    static QPointF fromQt(const QPointF& point, qreal viewHeight) { return toQt(point, viewHeight); }
    static QRectF fromQt(const QRectF& rect, qreal viewHeight) { return toQt(rect, viewHeight); }
    // A text drawn at a point stands on it: the point is the lower-left corner of the text's line, whose baseline
    // lies `descent` higher. Gives that baseline's start in Qt's coordinates, where QPainter draws the text upright.
    static QPointF textBaseline(const QPointF& point, qreal descent, qreal viewHeight);
};
