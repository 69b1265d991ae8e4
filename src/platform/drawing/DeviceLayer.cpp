/*
 * Renders a drawing into a transparent image that covers its area on the device, and paints that
 * image back at the same device position. The position is kept in device coordinates, so drawing
 * the layer does not depend on the transform in force by then.
 */
#include "platform/drawing/DeviceLayer.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

DeviceLayer DeviceLayer::paint(QPainter& painter, const QRectF& area, const Drawing& drawing, qreal deviceMargin)
{
    const qreal ratio = devicePixelRatio(painter);
    // The margin is added after the mapping, so the painter's scale does not change it; the result
    // is then widened to whole coordinates.
    const QRect deviceArea = painter.worldTransform()
                                 .mapRect(area)
                                 .adjusted(-deviceMargin, -deviceMargin, deviceMargin, deviceMargin)
                                 .toAlignedRect();
    DeviceLayer layer;
    layer.m_position = deviceArea.topLeft();
    layer.m_image = QImage(deviceArea.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.m_image.setDevicePixelRatio(ratio);
    layer.m_image.fill(Qt::transparent);
    QPainter layerPainter(&layer.m_image);
    layerPainter.setRenderHints(painter.renderHints());
    layerPainter.translate(-deviceArea.topLeft());
    // Combined with the translation before it: a point first goes through the painter's transform,
    // then moves by the area's corner to land inside the image.
    layerPainter.setWorldTransform(painter.worldTransform(), true);
    drawing(layerPainter);
    return layer;
}

qreal DeviceLayer::devicePixelRatio(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
    return device ? device->devicePixelRatioF() : 1;
}

void DeviceLayer::drawOn(QPainter& painter, const QPointF& offset) const
{
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(m_position) + offset, m_image);
    painter.restore();
}
