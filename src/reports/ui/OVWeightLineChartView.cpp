/*
 * Sets up the weight chart with its own content provider, a renderer for plain lines over a
 * labelled y scale, and a legend with one fixed entry. Unlike the composition chart, it has zero
 * values switched off in its renderer.
 */
#include "reports/ui/OVWeightLineChartView.h"

#include "platform/drawing/NamedColors.h"
#include "platform/foundation/StringTable.h"
#include "reports/OVWeightContentProvider.h"
#include "reports/charts/OVLineChartRenderer.h"

OVWeightLineChartView::OVWeightLineChartView(QWidget* parent)
    : OVHandleLineChartView(OVChartDoubleClick::Rule::Direct, parent)
{
    setContentProvider(std::make_shared<OVWeightContentProvider>());
}

std::unique_ptr<OVChartRenderer> OVWeightLineChartView::createChartRenderer() const
{
    auto renderer = std::make_unique<OVLineChartRenderer>();
    renderer->setShowVerticalLines(false);
    renderer->setShowYScaleValues(true);
    renderer->setShowHorizontalLines(true);
    renderer->setShowZeroValues(false);
    // The title band draws the x labels for the report's charts.
    renderer->setShowXScaleValues(false);
    renderer->setShowHorizontalTicks(false);
    return renderer;
}

QRectF OVWeightLineChartView::chartRect() const
{
    // The right margin is 2: a view 300 wide gives a chart from 16 to 298.
    return QRectF(16, 8, width() - 18, height());
}

void OVWeightLineChartView::drawLabels(QPainter& painter)
{
    drawUnitLabel(painter, unitString(), QPointF(10, 2));
    drawLegend(painter, {NamedColors::rgb(0.753, 0.541, 0.243)},
               {StringTable::localizedString(QStringLiteral("Weight"))}, 0);
}
