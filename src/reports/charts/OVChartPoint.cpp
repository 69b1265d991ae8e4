/*
 * Builds points and compares them by x alone, so points at the same x tie whatever their values.
 */
#include "reports/charts/OVChartPoint.h"

OVChartPoint OVChartPoint::pointWithX(float x, float y)
{
    OVChartPoint point;
    point.setX(x);
    point.setY(y);
    return point;
}

int pointCompare(const OVChartPoint& a, const OVChartPoint& b)
{
    if (a.x() < b.x())
        return -1;
    if (a.x() > b.x())
        return 1;
    return 0;
}
