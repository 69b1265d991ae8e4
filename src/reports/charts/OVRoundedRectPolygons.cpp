/*
 * Keeps one flattened outline per size, built at the origin on the first request, and answers each
 * request with a copy moved into place. The scale is read once, in the constructor.
 */
#include "reports/charts/OVRoundedRectPolygons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

OVRoundedRectPolygons::OVRoundedRectPolygons(const QPainter& painter, qreal radius)
    : m_deviceScale(std::max(painter.deviceTransform().m11(), painter.deviceTransform().m22()))
    , m_radius(radius)
{}

QPolygonF OVRoundedRectPolygons::polygon(const QRectF& rect)
{
    auto [shape, added] = m_shapes.try_emplace({rect.width(), rect.height()});
    if (added) {
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(), rect.size()), m_radius, m_radius);
        // QPainterPath flattens curves to within half a unit: two units a device pixel.
        const qreal unitsAPixel = 2 * std::max<qreal>(m_deviceScale, 1e-6);
        // At a device scale of 2 the path is flattened 4 times enlarged, then shrunk by 4: half a
        // unit of error becomes an eighth, a quarter pixel.
        shape->second = QTransform::fromScale(1 / unitsAPixel, 1 / unitsAPixel)
                            .map(path.toFillPolygon(QTransform::fromScale(unitsAPixel, unitsAPixel)));
    }
    return shape->second.translated(rect.topLeft());
}
