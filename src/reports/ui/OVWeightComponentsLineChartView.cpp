/*
 * Sets up the composition chart: its content provider gets the body components once, at
 * construction, and its renderer is configured for filled bands between the series. Which
 * components are shown is a user default. The unit label and the legend read the defaults anew
 * whenever the labels are drawn, so they follow a changed setting without a new view.
 */
#include "reports/ui/OVWeightComponentsLineChartView.h"

#include "journal/OVBodyComponents.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "reports/OVWeightComponentsContentProvider.h"
#include "reports/charts/OVLineChartRenderer.h"

namespace {

QList<OVWeightComponentsContentProvider::Component> chartComponents()
{
    // Hidden components are passed on too, each with the key of its show setting, because this
    // list is not rebuilt when a setting changes.
    QList<OVWeightComponentsContentProvider::Component> components;
    for (const OVBodyComponents::Component& component : OVBodyComponents::components())
        components.append({.key = component.recordKey, .showKey = component.showKey, .color = component.color});
    return components;
}

} // namespace

OVWeightComponentsLineChartView::OVWeightComponentsLineChartView(QWidget* parent)
    : OVHandleLineChartView(OVChartDoubleClick::Rule::Modulo, parent)
{
    setContentProvider(std::make_shared<OVWeightComponentsContentProvider>(chartComponents()));
}

std::unique_ptr<OVChartRenderer> OVWeightComponentsLineChartView::createChartRenderer() const
{
    auto renderer = std::make_unique<OVLineChartRenderer>();
    // The x labels are drawn by the title band, not by this chart.
    renderer->setShowXScaleValues(false);
    renderer->setShowYScaleValues(true);
    renderer->setShowHorizontalLines(true);
    renderer->setShowVerticalLines(false);
    renderer->setShowZeroValues(true);
    renderer->setDrawGradientsBetweenSeries(true);
    renderer->setShowHorizontalTicks(true);
    return renderer;
}

QRectF OVWeightComponentsLineChartView::chartRect() const
{
    // Leaves 24 at the left and 2 at the right: a view 300 wide gives a chart from 24 to 298.
    return QRectF(24, 10, width() - 26, height());
}

QString OVWeightComponentsLineChartView::unitString()
{
    // With a weight unit of kg, a setting of 0 gives "%/kg" and any other value "%".
    if (UserDefaults::standardUserDefaults().integerForKey(OVBodyComponents::absoluteRelativeKey) != 0)
        return QStringLiteral("%");
    return QStringLiteral("%/") + weightUnitString();
}

QStringList OVWeightComponentsLineChartView::showWeightComponentKeys()
{
    return OVBodyComponents::showWeightComponentKeys();
}

void OVWeightComponentsLineChartView::drawLabels(QPainter& painter)
{
    drawUnitLabel(painter, unitString(), QPointF(10, 0));
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    QList<QColor> colors;
    QStringList names;
    for (const OVBodyComponents::Component& component : OVBodyComponents::components()) {
        // Colour and name are skipped together, so that entry k of both lists belongs to the same
        // component.
        if (!defaults.boolForKey(component.showKey))
            continue;
        colors.append(component.color);
        names.append(StringTable::localizedString(component.nameKey));
    }
    drawLegend(painter, colors, names, 0);
}
