#pragma once

#include "journal/OVPieChartValue.h"

#include <QList>

// The slices of a pie chart in drawing order, from angle 0 counter-clockwise.
class OVPieChartData
{
public:
    const QList<OVPieChartValue>& percentValues() const { return m_percentValues; }
    QList<OVPieChartValue>& percentValues() { return m_percentValues; }
    void addPercentValue(const OVPieChartValue& value) { m_percentValues.append(value); }
    // Removes the first slice equal to the value.
    void removePercentValue(const OVPieChartValue& value) { m_percentValues.removeOne(value); }

    friend bool operator==(const OVPieChartData&, const OVPieChartData&) = default;

private:
    QList<OVPieChartValue> m_percentValues;
};
