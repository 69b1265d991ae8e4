#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

// One entry of a legend that chooses what a chart shows: its clickable area is set each time the legend is drawn.
struct OVSelectableChartLegendItem
{
    static OVSelectableChartLegendItem selectableLegendItemWithId(int id, const QString& name, const QColor& color,
                                                                  const QRectF& area, bool selected)
    {
        return {.name = name, .color = color, .area = area, .selected = selected, .id = id};
    }

    QString name;
    QColor color;
    QRectF area;
    bool selected = false;
    int id = 0;
};
