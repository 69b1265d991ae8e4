#pragma once

#include "reports/charts/OVChartPoint.h"

#include <QColor>
#include <QGradientStops>
#include <QList>

// Where the area under a series' line is closed.
enum GradientDrawingStyle
{
    // At the x axis, the plot's origin line.
    GradientDrawingStyleFromBottom = 1,
    // At the height of the value 0, below the origin line when the y ticks start below 0.
    GradientDrawingStyleFromZeroIfExists = 2
};

// One line of a chart: its points, in any order, and how it is drawn. A point is known by its place in the list.
class OVChartDataSeries
{
public:
    const QList<OVChartPoint>& values() const { return m_values; }
    OVChartPoint& pointAt(qsizetype index) { return m_values[index]; }
    void addPoint(const OVChartPoint& point) { m_values.append(point); }
    void removePoint(qsizetype index) { m_values.removeAt(index); }

    // The line's colour, and the fill of the band below it when the renderer fills bands between series.
    const QColor& seriesColor() const { return m_seriesColor; }
    void setSeriesColor(const QColor& color) { m_seriesColor = color; }
    bool showPointValues() const { return m_showPointValues; }
    void setShowPointValues(bool show) { m_showPointValues = show; }
    const QColor& valueColor() const { return m_valueColor; }
    void setValueColor(const QColor& color) { m_valueColor = color; }
    float lineWidth() const { return m_lineWidth; }
    void setLineWidth(float width) { m_lineWidth = width; }
    bool drawSeriesGradient() const { return m_drawSeriesGradient; }
    void setDrawSeriesGradient(bool draw) { m_drawSeriesGradient = draw; }
    // The area's fill from its top (location 0) to its bottom (location 1).
    const QGradientStops& gradient() const { return m_gradient; }
    void setGradient(const QGradientStops& gradient) { m_gradient = gradient; }
    // Each label in a rounded callout that can be clicked.
    bool showValuesHighlighting() const { return m_showValuesHighlighting; }
    void setShowValuesHighlighting(bool show) { m_showValuesHighlighting = show; }
    // A small pointer under each callout.
    bool showValuePointers() const { return m_showValuePointers; }
    void setShowValuePointers(bool show) { m_showValuePointers = show; }
    bool showOnlyEndValue() const { return m_showOnlyEndValue; }
    void setShowOnlyEndValue(bool show) { m_showOnlyEndValue = show; }
    GradientDrawingStyle gradientDrawingStyle() const { return m_gradientDrawingStyle; }
    void setGradientDrawingStyle(GradientDrawingStyle style) { m_gradientDrawingStyle = style; }

private:
    QList<OVChartPoint> m_values;
    QColor m_seriesColor = Qt::black;
    bool m_showPointValues = true;
    QColor m_valueColor = Qt::black;
    float m_lineWidth = 1;
    bool m_drawSeriesGradient = false;
    // Grey above the middle, black below it.
    QGradientStops m_gradient{{0.5, QColor::fromRgbF(0.5, 0.5, 0.5)}, {0.5, Qt::black}};
    bool m_showValuesHighlighting = false;
    bool m_showValuePointers = false;
    bool m_showOnlyEndValue = false;
    GradientDrawingStyle m_gradientDrawingStyle = GradientDrawingStyleFromBottom;
};
