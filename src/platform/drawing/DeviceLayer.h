#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

// What a drawing paints within an area of a painter's device, in an image of its own at the device's pixel
// ratio, so that it can be worked on (blurred, kept) and painted on the device later at the same place.
class DeviceLayer
{
public:
    using Drawing = std::function<void(QPainter&)>;

    // The drawing, made with the painter's transform and render hints; it must stay inside `area` (in the
    // painter's coordinates) grown by `deviceMargin` on every side (in the device's coordinates).
    static DeviceLayer paint(QPainter& painter, const QRectF& area, const Drawing& drawing, qreal deviceMargin = 0);

    // The pixel ratio a painter paints at: a widget rendered into an image paints through the image's engine, at
    // the image's ratio.
    static qreal devicePixelRatio(QPainter& painter);

    QImage& image() { return m_image; }

    // Paints the layer where it was made, moved by the offset (in device coordinates, y downwards), whatever the
    // painter's transform is now.
    void drawOn(QPainter& painter, const QPointF& offset = {}) const;

private:
    QImage m_image;
    // In the device's coordinates: the painter's transform left aside.
    QPoint m_position;
};
