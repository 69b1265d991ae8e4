#pragma once

#include "platform/ui/CachedPicture.h"
#include "reports/OVChartBand.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class AngledGradient;
class QPainter;
class QPainterPath;
class Shadow;

// The base of the drawn bar charts: one rounded, glossy horizontal bar with a shadow and a border, the colours
// of its empty part and of an overrun, and the rendering of the view into an image. Positions are given from
// the bottom-left corner of the canvas drawn on, with y growing upwards. It draws nothing itself.
class OVRoundedChartView : public QWidget
{
    Q_OBJECT

public:
    explicit OVRoundedChartView(QWidget* parent = nullptr);

    qreal barHeight() const { return m_barHeight; }
    void setBarHeight(qreal height);
    qreal barCornerRadius() const { return m_barCornerRadius; }
    void setBarCornerRadius(qreal radius);
    bool drawsLabels() const { return m_drawsLabels; }
    void setDrawsLabels(bool drawsLabels);
    // The opacity of the white half of the gloss.
    qreal shininess() const { return m_shininess; }
    void setShininess(qreal shininess) { m_shininess = shininess; }
    QColor nilColor() const { return m_nilColor; }
    void setNilColor(const QColor& color) { m_nilColor = color; }
    QColor overflowColor() const { return m_overflowColor; }
    void setOverflowColor(const QColor& color) { m_overflowColor = color; }

    static QColor barBorderColor();
    static Shadow barShadow();
    AngledGradient barOverlayGradient() const;
    // The bar's rectangle in a canvas of that size, from its bottom-left corner.
    virtual QRectF barBounds(const QSizeF& canvas) const;
    // The rounded bar in Qt's coordinates of the canvas.
    QPainterPath bar(const QSizeF& canvas) const;

    // A new image of the view's size times `scale`, the view drawn into it at that scale on a transparent ground.
    QImage renderedToImageScaledBy(qreal scale) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the view into a canvas of its own size.
    virtual void drawRect(QPainter& painter) const;

    // The colour of that name; the base knows the empty and the overrun colours.
    virtual QColor color(OVChartColor name) const;
    // Fills the bar with the bands over its shadow; a band runs from its left end to the bar's right end, and
    // the next one covers it from its own left end on, so neighbours meet without a seam.
    void fillBar(QPainter& painter, const QSizeF& canvas, const OVChartBands& bands) const;
    // The border and the gloss over the bar.
    void finishBar(QPainter& painter, const QSizeF& canvas) const;
    // The border and the gloss over a shape.
    void finishShape(QPainter& painter, const QPainterPath& shape) const;
    // Where the border and the gloss of a shape in `bounds` paint.
    static QRectF finishReach(const QRectF& bounds);
    // A vertical line in the border colour from (x, y) up by the bar's height, without antialiasing.
    void drawVerticalLine(QPainter& painter, const QSizeF& canvas, qreal x, qreal y) const;
    // Text standing on a point given from the canvas's bottom-left corner, upright.
    static void drawText(QPainter& painter, const QSizeF& canvas, const QPointF& point, const QString& text,
                         const QFont& font, const QColor& color);
    // The view's font at a size in points.
    QFont systemFont(int size, bool bold = false) const;

private:
    qreal m_barHeight = 20;
    qreal m_barCornerRadius = 10;
    bool m_drawsLabels = true;
    qreal m_shininess = 0.25;
    QColor m_nilColor;
    QColor m_overflowColor;
    // The bar's outline stays from one drawing to the next, and with it its shadow, border and gloss: they are
    // kept, and painted anew only when the bar's shape or the device change.
    mutable CachedPicture m_barShadow;
    mutable CachedPicture m_barFinish;
};
