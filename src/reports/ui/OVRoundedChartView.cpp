/*
 * Provides the drawing steps for a rounded horizontal bar, to be put together by derived classes
 * in drawRect(). fillBar() lays down the shadow and the coloured bands, and finishBar() then adds
 * the border and the gloss on top, so they are called in that order. Both take their outline from
 * bar(), which turns the bottom-left rectangle of barBounds() into Qt's coordinates. Painting on
 * screen and rendering to an image go through the same drawRect().
 */
#include "reports/ui/OVRoundedChartView.h"

#include "platform/drawing/AngledGradient.h"
#include "platform/drawing/BottomLeftGeometry.h"
#include "platform/drawing/NamedColors.h"
#include "platform/drawing/Shadow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

// Above the bar's top edge.
constexpr qreal barTopMargin = 4;
constexpr qreal barSideMargin = 5;

} // namespace

OVRoundedChartView::OVRoundedChartView(QWidget* parent)
    : QWidget(parent)
    , m_nilColor(NamedColors::white(0.95))
    , m_overflowColor(NamedColors::hsb(1.0 / 360, 0.6, 0.95))
{}

void OVRoundedChartView::setBarHeight(qreal height)
{
    m_barHeight = height;
    update();
}

void OVRoundedChartView::setBarCornerRadius(qreal radius)
{
    m_barCornerRadius = radius;
    update();
}

void OVRoundedChartView::setDrawsLabels(bool drawsLabels)
{
    m_drawsLabels = drawsLabels;
    update();
}

QColor OVRoundedChartView::barBorderColor()
{
    return NamedColors::white(0, 0.2);
}

Shadow OVRoundedChartView::barShadow()
{
    return Shadow(QPointF(0, -1), 1, NamedColors::white(0, 0.3));
}

AngledGradient OVRoundedChartView::barOverlayGradient() const
{
    // Two stops at 0.5 make a hard edge across the middle: white grows up to the shininess, then
    // black starts from nothing. A shininess of 0 removes the white half and leaves the dark one.
    return AngledGradient({{0.0, NamedColors::white(1, 0)},
                           {0.5, NamedColors::white(1, m_shininess)},
                           {0.5, NamedColors::white(0, 0)},
                           {1.0, NamedColors::white(0, 0.3)}},
                          -90);
}

QRectF OVRoundedChartView::barBounds(const QSizeF& canvas) const
{
    // On a canvas of 200 by 40 with a bar height of 20, the bar starts at (5, 16), is 190 wide and
    // ends 4 below the top.
    return {barSideMargin, canvas.height() - m_barHeight - barTopMargin, canvas.width() - 2 * barSideMargin,
            m_barHeight};
}

QPainterPath OVRoundedChartView::bar(const QSizeF& canvas) const
{
    QPainterPath path;
    path.addRoundedRect(BottomLeftGeometry::toQt(barBounds(canvas), canvas.height()), m_barCornerRadius,
                        m_barCornerRadius);
    return path;
}

QImage OVRoundedChartView::renderedToImageScaledBy(qreal scale) const
{
    QImage image((QSizeF(size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // drawRect() works in the view's own units. A view of 300 by 100 at scale 2 fills an image of
    // 600 by 200.
    painter.scale(scale, scale);
    drawRect(painter);
    return image;
}

void OVRoundedChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawRect(painter);
}

void OVRoundedChartView::drawRect(QPainter&) const
{}

QColor OVRoundedChartView::color(OVChartColor name) const
{
    // Names other than Overflow get the empty colour, so a derived class with more colours has to
    // handle them in its override.
    return name == OVChartColor::Overflow ? m_overflowColor : m_nilColor;
}

void OVRoundedChartView::fillBar(QPainter& painter, const QSizeF& canvas, const OVChartBands& bands) const
{
    const QPainterPath shape = bar(canvas);
    const QRectF bounds = shape.boundingRect();
    const Shadow shadow = barShadow();
    // The bounds and the radius are the key of the kept picture. Anything else the shadow comes to
    // depend on has to join them, or an outdated picture would be drawn.
    m_barShadow.draw(painter, shadow.reach(bounds), {bounds, m_barCornerRadius}, [&](QPainter& target) {
        shadow.drawUnder(target, bounds, [&shape](QPainter& under) { under.fillPath(shape, Qt::black); });
    });
    painter.save();
    // Intersecting keeps a clip the caller has already set.
    painter.setClipPath(shape, Qt::IntersectClip);
    for (const OVChartBand& band : bands) {
        // Each fill runs on to the bar's right end, so an empty band would paint over everything
        // to its right. The negated test also skips NaN.
        if (!(band.to > band.from))
            continue;
        const qreal left = bounds.left() + band.from * bounds.width();
        // Bands have to come from left to right. With the bar from 5 to 195, bands 0 to 0.5 and
        // 0.5 to 1 fill 5 to 195 and then 100 to 195.
        painter.fillRect(QRectF(left, bounds.top(), bounds.right() - left, bounds.height()), color(band.color));
    }
    painter.restore();
}

void OVRoundedChartView::finishBar(QPainter& painter, const QSizeF& canvas) const
{
    const QPainterPath shape = bar(canvas);
    const QRectF bounds = shape.boundingRect();
    // The shininess is part of the key because the gloss depends on it.
    m_barFinish.draw(painter, finishReach(bounds), {bounds, m_barCornerRadius, m_shininess},
                     [&](QPainter& target) { finishShape(target, shape); });
}

QRectF OVRoundedChartView::finishReach(const QRectF& bounds)
{
    // Half the border's width, and a pixel of antialiasing.
    return bounds.adjusted(-1.5, -1.5, 1.5, 1.5);
}

void OVRoundedChartView::finishShape(QPainter& painter, const QPainterPath& shape) const
{
    painter.strokePath(shape, QPen(barBorderColor(), 1));
    // Painted after the stroke, so the gloss also covers the inner half of the border.
    barOverlayGradient().fill(painter, shape);
}

void OVRoundedChartView::drawVerticalLine(QPainter& painter, const QSizeF& canvas, qreal x, qreal y) const
{
    painter.save();
    // Keeps the line crisp; restore() brings the caller's antialiasing back.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(barBorderColor(), 1));
    painter.drawLine(BottomLeftGeometry::toQt(QPointF(x, y), canvas.height()),
                     BottomLeftGeometry::toQt(QPointF(x, y + m_barHeight), canvas.height()));
    painter.restore();
}

void OVRoundedChartView::drawText(QPainter& painter, const QSizeF& canvas, const QPointF& point, const QString& text,
                                  const QFont& font, const QColor& color)
{
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(BottomLeftGeometry::textBaseline(point, metrics.descent(), canvas.height()), text);
    painter.restore();
}

QFont OVRoundedChartView::systemFont(int size, bool bold) const
{
    // Starting from the widget's font keeps its family. The size has to be above zero, as Qt
    // ignores other pixel sizes.
    QFont systemFont = font();
    // Points of the drawing are logical pixels.
    systemFont.setPixelSize(size);
    systemFont.setBold(bold);
    return systemFont;
}
