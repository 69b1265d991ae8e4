/*
 * Keeps which of three chart series are selected, applies the rules for clicks on the legend and
 * stores the choice in the user defaults. Intake and burned can be shown together, while net
 * excludes both. A click goes from legendItemIdAtPoint to updateLegendsItemsSelection, and
 * shownSeries then tells which series to draw.
 */
#include "reports/OVDeduzovoChartLegend.h"

#include "platform/drawing/NamedColors.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QVariantList>

OVDeduzovoChartLegend::OVDeduzovoChartLegend(UserDefaults& defaults)
    : m_defaults(defaults)
{
    QVariantList stored = defaults.objectForKey(configurationKey).toList();
    // A missing or too short entry falls back to intake alone, which also keeps the reads of
    // stored[id - 1] within the list.
    if (stored.size() < 3)
        stored = {true, false, false};
    const auto item = [&](int id, const char* key, const QColor& color) {
        // The flag is found by id - 1, so the ids have to run from 1 to 3 in the order in which
        // updateLegendsItemsSelection saves them. The empty rectangle contains no point, so an
        // item cannot be hit until its area is set.
        m_items.append(OVSelectableChartLegendItem::selectableLegendItemWithId(
            id, StringTable::localizedString(QString::fromLatin1(key)), color, QRectF(), stored[id - 1].toBool()));
    };
    item(IntakeId, "OV_TotalIntake", NamedColors::rgb(0.984, 0.462, 0.301, 0.5));
    item(BurnedId, "OV_TotalBurned", NamedColors::rgb(0.0157, 0.506, 0.372, 0.8));
    item(NetId, "OV_NetDeduzovo", NamedColors::rgb(0.341, 0.208, 0.557, 1.0));
}

bool OVDeduzovoChartLegend::updateLegendsItemsSelection(int id)
{
    OVSelectableChartLegendItem* item = findItemWithId(id);
    // An unknown id, such as the -1 of a click beside the items, changes and saves nothing.
    if (!item)
        return false;
    // Toggles the item, except that the last one selected stays on, so a click cannot empty the
    // chart. With intake and burned on, a click on burned leaves intake; another click on intake
    // changes nothing.
    item->selected = !item->selected || isLegendItemTheOnlyOneSelected(*item);
    if (id == NetId) {
        setSelected(IntakeId, false);
        setSelected(BurnedId, false);
    } else {
        // Selecting intake or burned ends the net view: from net alone, a click on burned leaves
        // burned alone.
        setSelected(NetId, false);
    }
    m_defaults.setValue(configurationKey, QVariantList{isLegendItemSelected(IntakeId), isLegendItemSelected(BurnedId),
                                                       isLegendItemSelected(NetId)});
    return true;
}

bool OVDeduzovoChartLegend::isLegendItemTheOnlyOneSelected(const OVSelectableChartLegendItem& item) const
{
    if (!item.selected)
        return false;
    for (const OVSelectableChartLegendItem& other : m_items)
        if (other.id != item.id && other.selected)
            return false;
    return true;
}

bool OVDeduzovoChartLegend::isLegendItemSelected(int id) const
{
    const OVSelectableChartLegendItem* item = findItemWithId(id);
    return item && item->selected;
}

OVSelectableChartLegendItem* OVDeduzovoChartLegend::findItemWithId(int id)
{
    for (OVSelectableChartLegendItem& item : m_items)
        if (item.id == id)
            return &item;
    return nullptr;
}

const OVSelectableChartLegendItem* OVDeduzovoChartLegend::findItemWithId(int id) const
{
    // Casting const away is harmless here, as the other overload only searches; it saves a second
    // copy of the loop.
    return const_cast<OVDeduzovoChartLegend*>(this)->findItemWithId(id);
}

int OVDeduzovoChartLegend::legendItemIdAtPoint(const QPointF& point) const
{
    for (const OVSelectableChartLegendItem& item : m_items)
        if (item.area.contains(point))
            return item.id;
    return -1;
}

QList<OVDeduzovoChartLegend::ItemId> OVDeduzovoChartLegend::shownSeries() const
{
    const bool intake = isLegendItemSelected(IntakeId);
    const bool burned = isLegendItemSelected(BurnedId);
    if (intake && burned)
        return {IntakeId, BurnedId};
    if (intake)
        return {IntakeId};
    if (burned)
        return {BurnedId};
    // Reached only when neither intake nor burned is on, so those two win should stored flags have
    // net selected as well.
    if (isLegendItemSelected(NetId))
        return {NetId};
    return {};
}

void OVDeduzovoChartLegend::setSelected(int id, bool selected)
{
    if (OVSelectableChartLegendItem* item = findItemWithId(id))
        item->selected = selected;
}
