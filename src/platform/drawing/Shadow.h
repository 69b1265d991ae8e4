#pragma once

#include "platform/drawing/DeviceLayer.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

// A drop shadow under what a drawing paints: its shape in the shadow's colour, moved by the offset (given as on a
// y-up view: (2, 0) is to the right, (0, -1) downwards) and blurred by the radius. QPainter has none of its own.
class Shadow
{
public:
    using Drawing = std::function<void(QPainter&)>;

    Shadow(QPointF offset, qreal blurRadius, QColor color);

    // Paints the shadow of the drawing, then the drawing itself. The drawing must stay inside `area` (in the
    // painter's coordinates); it is rendered at the device's pixel ratio, so the shadow stays crisp.
    void draw(QPainter& painter, const QRectF& area, const Drawing& drawing) const;
    // The shadow alone.
    void drawUnder(QPainter& painter, const QRectF& area, const Drawing& drawing) const;
    // What the shadow may cover of a drawing in `area`, for a painter that does not shrink.
    QRectF reach(const QRectF& area) const;

private:
    // Around the drawing, where the blur spreads it.
    qreal blurMargin() const;

    QPointF m_offset;
    qreal m_blurRadius;
    QColor m_color;
};
