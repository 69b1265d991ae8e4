#pragma once

#include "reports/OVSelectableChartLegendItem.h"

#include <QList>
#include <QPointF>

class UserDefaults;

// The energy chart's legend: intake (1), burned (2) and net energy (3). A click toggles an item, but the last
// selected item stays selected; net energy is shown alone, intake and burned may be shown together. The selection
// is kept in the user default "OVCurrentDeduzovoChartConfiguration".
class OVDeduzovoChartLegend
{
public:
    enum ItemId
    {
        IntakeId = 1,
        BurnedId = 2,
        NetId = 3
    };

    static inline const QString configurationKey = QStringLiteral("OVCurrentDeduzovoChartConfiguration");

    // The items in their order, selected as stored; [true, false, false] when fewer than three entries are stored.
    explicit OVDeduzovoChartLegend(UserDefaults& defaults);

    QList<OVSelectableChartLegendItem>& items() { return m_items; }
    const QList<OVSelectableChartLegendItem>& items() const { return m_items; }

    // Applies a click on the item and stores the selection; false when there is no such item.
    bool updateLegendsItemsSelection(int id);
    bool isLegendItemTheOnlyOneSelected(const OVSelectableChartLegendItem& item) const;
    bool isLegendItemSelected(int id) const;
    OVSelectableChartLegendItem* findItemWithId(int id);
    const OVSelectableChartLegendItem* findItemWithId(int id) const;
    // The id of the first item whose area holds the point, else -1.
    int legendItemIdAtPoint(const QPointF& point) const;
    // The series to show, in drawing order: intake and burned, intake, burned, net, or none.
    QList<ItemId> shownSeries() const;

private:
    void setSelected(int id, bool selected);

    UserDefaults& m_defaults;
    QList<OVSelectableChartLegendItem> m_items;
};
