#pragma once

#include "reports/charts/OVChartRenderer.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

// Draws a data set as a line chart, in this order: the horizontal grid with the y tick labels, the vertical grid
// with the x tick labels, the normal band, then the series: coloured bands between consecutive series, each
// series' line and gradient area, and the value labels, optionally in rounded callouts that can be clicked.
// Each drawing leaves the positions of the x ticks (for an x axis drawn elsewhere) and the callouts' outlines.
class OVLineChartRenderer : public OVChartRenderer
{
public:
    bool showHorizontalLines() const { return m_showHorizontalLines; }
    void setShowHorizontalLines(bool show) { m_showHorizontalLines = show; }
    bool showVerticalLines() const { return m_showVerticalLines; }
    void setShowVerticalLines(bool show) { m_showVerticalLines = show; }
    // Fills the band below each series in its colour and strokes the lines dark grey with a shadow.
    bool drawGradientsBetweenSeries() const { return m_drawGradientsBetweenSeries; }
    void setDrawGradientsBetweenSeries(bool draw) { m_drawGradientsBetweenSeries = draw; }
    // When false, points whose value is 0 are left out of lines and labels.
    bool showZeroValues() const { return m_showZeroValues; }
    void setShowZeroValues(bool show) { m_showZeroValues = show; }
    const QColor& horizontalLineColor() const { return m_horizontalLineColor; }
    void setHorizontalLineColor(const QColor& color) { m_horizontalLineColor = color; }
    // Lets the horizontal grid lines start 10 units left of the y axis, as ticks.
    bool showHorizontalTicks() const { return m_showHorizontalTicks; }
    void setShowHorizontalTicks(bool show) { m_showHorizontalTicks = show; }

    // One entry per label of every series with callouts, series after series in point order: the callout's
    // outline (in the view's bottom-left coordinates), or an empty path for a point whose label is empty, so that
    // entry i stands for the i-th labelled point.
    const QList<QPainterPath>& clickablePaths() const { return m_clickablePaths; }
    // One entry per x tick: its offset from originX.
    const QList<qreal>& xScaleCoordinates() const { return m_xScaleCoordinates; }

    // originY 20 above the chart's bottom; originX right of the widest y tick label with 10 units either side, and
    // 15 more when the grid lines do not reach left of the axis.
    void initOrigin() override;
    // The x tick positions from the chart rectangle and the origin, without drawing.
    void initXScaleCoordinates();
    void drawChartInRect(QPainter& painter, const QRectF& rect, qreal viewHeight) override;

    // A value label: the user's font at size 11.
    static OVChartLabel valueAttributedStringForString(const QString& text, const QColor& color);
    // A label of the normal band, in a dark red-brown with a grey shadow.
    static OVChartLabel attributedStringForNormalityBand(const QString& text, int size);
    // Around a label whose lower-left corner is (x, y): the callout, its pointer below it, and the outline of both.
    static QPainterPath createBezierPathForPoint(qreal x, qreal y, qreal stringWidth, qreal stringHeight);

private:
    // A series' points that are drawn, in x order, and their positions.
    struct DrawnSeries
    {
        QList<OVChartPoint> points;
        QPolygonF positions;
    };
    struct ValueLabel
    {
        OVChartLabel label;
        QPointF bottomLeft;
    };

    // Of the callout around a label whose lower-left corner is (x, y), and of its pointer.
    static QRectF calloutRect(qreal x, qreal y, qreal stringWidth, qreal stringHeight);
    static QPolygonF pointerTriangle(qreal x, qreal y, qreal stringWidth);

    void drawHorizontalLines(QPainter& painter) const;
    void drawVerticalLines(QPainter& painter);
    void drawNormalityBand(QPainter& painter) const;
    void drawSeries(QPainter& painter);
    QList<DrawnSeries> drawnSeries() const;
    void collectSeriesPaths(const QList<DrawnSeries>& drawn);
    void drawColorsBetweenSeries(QPainter& painter) const;
    QList<ValueLabel> drawLineAndArea(QPainter& painter, const OVChartDataSeries& series,
                                      const DrawnSeries& drawn) const;
    void drawValueLabels(QPainter& painter, const OVChartDataSeries& series, const QList<ValueLabel>& labels);

    QPointF positionOf(const OVChartPoint& point) const;
    // From the view's bottom-left coordinates to Qt's.
    QTransform toQt() const;
    QPainterPath toQt(const QPainterPath& path) const;
    QPolygonF toQt(const QPolygonF& polygon) const;

    bool m_showHorizontalLines = true;
    bool m_showVerticalLines = true;
    bool m_drawGradientsBetweenSeries = false;
    bool m_showZeroValues = true;
    QColor m_horizontalLineColor = Qt::white;
    // The base line, then each series' outline.
    QList<QPolygonF> m_seriesPaths;
    QList<QPainterPath> m_clickablePaths;
    bool m_showHorizontalTicks = false;
    QList<qreal> m_xScaleCoordinates;
    // Of the drawing under way: the view's height and the scales of the series.
    qreal m_viewHeight = 0;
    OVChartScale m_xScale{0, 0, 0};
    OVChartScale m_yScale{0, 0, 0};
};
