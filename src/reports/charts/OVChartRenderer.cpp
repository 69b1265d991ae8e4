/*
 * Derives the axis scales from the tick extents and places the x tick labels for the derived
 * renderers. Both scales read the rectangle, and the x scale also the origin, so a renderer sets
 * these before it asks for a scale.
 */
#include "reports/charts/OVChartRenderer.h"

#include "platform/drawing/NamedColors.h"
#include "platform/drawing/SystemFont.h"

#include <algorithm>

void OVChartRenderer::drawChartInRect(QPainter&, const QRectF&, qreal)
{}

float OVChartRenderer::getMinValueFromArray(const QList<OVScaleMapper>& ticks)
{
    if (ticks.isEmpty())
        return -1;
    // Starts from a real tick, not from 0, so that ticks from 50 to 90 give 50.
    float minimum = ticks.constFirst().value();
    for (const OVScaleMapper& tick : ticks)
        minimum = std::min(minimum, tick.value());
    return minimum;
}

float OVChartRenderer::getMaxValueFromArray(const QList<OVScaleMapper>& ticks)
{
    // Together with the -1 of getMinValueFromArray, an empty tick list gives the extent -1 to 0,
    // which still counts as a usable scale.
    if (ticks.isEmpty())
        return 0;
    float maximum = ticks.constFirst().value();
    for (const OVScaleMapper& tick : ticks)
        maximum = std::max(maximum, tick.value());
    return maximum;
}

float OVChartRenderer::getMinXValue() const
{
    return getMinValueFromArray(xTicks());
}

float OVChartRenderer::getMaxXValue() const
{
    return getMaxValueFromArray(xTicks());
}

float OVChartRenderer::getMinYValue() const
{
    return getMinValueFromArray(yTicks());
}

float OVChartRenderer::getMaxYValue() const
{
    return getMaxValueFromArray(yTicks());
}

OVChartLabel OVChartRenderer::scaleAttributedStringForString(const QString& text)
{
    return OVChartLabel(text, SystemFont::regular(12), NamedColors::white(1));
}

OVChartScale OVChartRenderer::xScale() const
{
    return OVChartScale(getMinXValue(), getMaxXValue(), rightX() - m_originX);
}

OVChartScale OVChartRenderer::yScale() const
{
    // A rectangle 200 high leaves 200 - 30 - 15 = 155 units between the lowest and the highest
    // tick.
    return OVChartScale(getMinYValue(), getMaxYValue(), usableHeight());
}

const QList<OVScaleMapper>& OVChartRenderer::xTicks() const
{
    // Static, so that the returned reference outlives the call.
    static const QList<OVScaleMapper> none;
    return m_dataSet ? m_dataSet->xScaleValues() : none;
}

const QList<OVScaleMapper>& OVChartRenderer::yTicks() const
{
    static const QList<OVScaleMapper> none;
    return m_dataSet ? m_dataSet->yScaleValues() : none;
}

void OVChartRenderer::drawXScaleLabel(QPainter& painter, const OVScaleMapper& tick, qreal offset,
                                      qreal viewHeight) const
{
    const OVChartLabel label = scaleAttributedStringForString(tick.valueName());
    // drawAt takes the lower-left corner, so half the label's width is taken off to centre it on
    // the tick.
    label.drawAt(painter, QPointF(m_originX + offset - label.size().width() / 2, m_originY - 20), viewHeight);
}
