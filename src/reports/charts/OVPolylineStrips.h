#pragma once

#include <QBrush>
#include <QPen>
#include <QPolygonF>

#include <functional>

class QPainter;

// Strokes a long line of points in x order, or fills the area between it and a horizontal, in strips side by side.
// QPainter rasterises a shape once for every band of device rows it covers, so a line across a whole chart costs
// its length times its height; in strips of a few dozen points it costs its length. Each strip is clipped to
// whole device pixel columns of its own and also draws the neighbouring points whose drawing reaches into them,
// so every pixel comes out as the whole shape paints it.
class OVPolylineStrips
{
public:
    // Positions in the painter's coordinates.
    static void stroke(QPainter& painter, const QPolygonF& line, const QPen& pen);
    static void fillDownTo(QPainter& painter, const QPolygonF& line, qreal baseY, const QBrush& brush);
    // The bounds of that area.
    static QRectF areaBounds(const QPolygonF& line, qreal baseY);

private:
    // Draws the points first to last (an index range of the line) in each strip, with its clip set. What is drawn
    // stays within `reach` of the points and inside `drawn`.
    using StripDrawing = std::function<void(qsizetype first, qsizetype last)>;
    static void forEachStrip(QPainter& painter, const QPolygonF& line, qreal reach, const QRectF& drawn,
                             const StripDrawing& draw);
};
