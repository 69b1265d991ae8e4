/*
 * Maps values linearly onto a plot length, with a guard for extents that cannot be divided by.
 */
#include "reports/charts/OVChartScale.h"

#include <cmath>

OVChartScale::OVChartScale(float minimum, float maximum, qreal length)
    : m_minimum(minimum)
    , m_maximum(maximum)
    , m_length(length)
{}

bool OVChartScale::isUsable() const
{
    // Computed in double, because the difference of two large finite floats can overflow a float.
    const double range = double(m_maximum) - double(m_minimum);
    return std::isfinite(range) && range > 0;
}

qreal OVChartScale::offset(float value) const
{
    if (!isUsable())
        return 0;
    // With an extent of 50 to 90 over 160 units, the value 60 lands at 10 * 160 / 40 = 40.
    return (double(value) - m_minimum) * m_length / (double(m_maximum) - m_minimum);
}
