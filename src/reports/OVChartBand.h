#pragma once

#include <QList>

// The colours a rounded bar chart is painted in; each view gives them their values.
enum class OVChartColor
{
    Nil,
    Overflow,
    Protein,
    Carbs,
    Fat,
    Other,
    PositiveCredit
};

// One flat-coloured stretch of a bar, from one fraction of the bar's width to another (0 is its left end).
struct OVChartBand
{
    OVChartColor color;
    qreal from;
    qreal to;

    friend bool operator==(const OVChartBand&, const OVChartBand&) = default;
};

using OVChartBands = QList<OVChartBand>;
