/*
 * Places x tick labels through the base class's scale and origin, and leaves the rest of the data
 * set undrawn.
 */
#include "reports/charts/OVBarChartRenderer.h"

#include "platform/foundation/AssertionFailure.h"

#include <QPainter>

void OVBarChartRenderer::initOrigin()
{
    setOriginY(chartRect().y() + 30);
    setOriginX(chartRect().x() + 20);
}

void OVBarChartRenderer::drawChartInRect(QPainter& painter, const QRectF& rect, qreal viewHeight)
{
    OV_ASSERT(dataSet(), QStringLiteral("dataSet!=nil"));
    setChartRect(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Needs the rectangle set above, and xScale() needs this origin: a rectangle 300 wide at x 0
    // leaves 300 - 40 - 20 = 240 units for the ticks.
    initOrigin();
    if (showXScaleValues()) {
        const OVChartScale scale = xScale();
        for (const OVScaleMapper& tick : xTicks())
            drawXScaleLabel(painter, tick, scale.offset(tick.value()), viewHeight);
    }
    painter.restore();
}
