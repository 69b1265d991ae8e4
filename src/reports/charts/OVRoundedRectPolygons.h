#pragma once

#include <QPolygonF>
#include <QRectF>

#include <map>
#include <utility>

class QPainter;

// Rounded rectangles as polygons for one painter, their corners flattened to within a quarter of a device pixel
// once for each size. QPainter flattens the corners of every rounded rectangle it fills afresh and much finer
// than that, which makes the many callouts of a long chart costly; they come in a few sizes only.
class OVRoundedRectPolygons
{
public:
    OVRoundedRectPolygons(const QPainter& painter, qreal radius);

    QPolygonF polygon(const QRectF& rect);

private:
    qreal m_deviceScale;
    qreal m_radius;
    // By width and height, at the origin.
    std::map<std::pair<qreal, qreal>, QPolygonF> m_shapes;
};
