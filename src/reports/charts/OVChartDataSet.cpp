/*
 * Reads the x extent from the tick list's two ends, without searching for the smallest or largest
 * value.
 */
#include "reports/charts/OVChartDataSet.h"

float OVChartDataSet::firstXScaleValue() const
{
    return m_xScaleValues.isEmpty() ? 0 : m_xScaleValues.constFirst().value();
}

float OVChartDataSet::lastXScaleValue() const
{
    return m_xScaleValues.isEmpty() ? 0 : m_xScaleValues.constLast().value();
}
