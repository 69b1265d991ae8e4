/*
 * Flips y between a bottom-left and a top-left origin, given the view's height.
 */
#include "platform/drawing/BottomLeftGeometry.h"

QPointF BottomLeftGeometry::toQt(const QPointF& point, qreal viewHeight)
{
    return {point.x(), viewHeight - point.y()};
}

QRectF BottomLeftGeometry::toQt(const QRectF& rect, qreal viewHeight)
{
    // Qt's y names the top edge, so the height goes off too: y 10 and height 20 in a view 100 high
    // give 70.
    return {rect.x(), viewHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

QPointF BottomLeftGeometry::textBaseline(const QPointF& point, qreal descent, qreal viewHeight)
{
    return toQt(point + QPointF(0, descent), viewHeight);
}
