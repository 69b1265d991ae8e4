#pragma once

#include <QtGlobal>

// Maps values of one axis onto the plot: the extent's minimum lands on the plot's origin, its maximum at `length`
// from it. Values outside the extent land outside the plot. An extent that is empty or not finite (all ticks at one
// value, a tick at infinity) has no scale: every value then lands on the origin, nothing is divided by it.
class OVChartScale
{
public:
    OVChartScale(float minimum, float maximum, qreal length);

    bool isUsable() const;
    qreal offset(float value) const;

private:
    float m_minimum;
    float m_maximum;
    qreal m_length;
};
