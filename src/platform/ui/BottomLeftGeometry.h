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
};
