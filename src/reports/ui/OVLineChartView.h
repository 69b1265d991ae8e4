#pragma once

#include "reports/charts/OVChartLabel.h"
#include "reports/ui/OVChartView.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QStringList>

#include <optional>

class OVLineChartRenderer;

// A chart view drawn by a line renderer, with a legend of coloured circles along its top right.
class OVLineChartView : public OVChartView
{
    Q_OBJECT

public:
    using OVChartView::OVChartView;

    OVLineChartRenderer* lineChartRenderer();
    // The outlines of the value callouts of the last drawing, in bottom-left coordinates; none before it.
    QList<QPainterPath> clickablePaths();

    // The legend text in the system font of size 12, black when there is no colour.
    static OVChartLabel attributedStringForLegendWithString(const QString& text,
                                                            std::optional<QColor> color = std::nullopt);

protected:
    // The entries from the right edge leftwards, the last first; y is the legend's bottom-left height.
    void drawLegend(QPainter& painter, const QList<QColor>& colors, const QStringList& strings, qreal y) const;
    // A unit label in the bold system font of size 15, white, with its lower-left corner at that point.
    void drawUnitLabel(QPainter& painter, const QString& text, const QPointF& bottomLeft) const;
    // A legend circle of radius 6, filled and stroked black, centred at that bottom-left point.
    void drawLegendCircle(QPainter& painter, const QPointF& centre, const QColor& color) const;
};
