#pragma once

#include "reports/charts/OVChartRenderer.h"

// A renderer that draws only the x tick labels of its data set, below a plot 30 units above the chart's bottom and
// 20 right of its left edge.
class OVBarChartRenderer : public OVChartRenderer
{
public:
    void initOrigin() override;
    void drawChartInRect(QPainter& painter, const QRectF& rect, qreal viewHeight) override;
};
