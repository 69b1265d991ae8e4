#pragma once

#include "reports/charts/OVChartDataSeries.h"

#include <optional>

// The red goal line of the energy and the weight charts, labelled at its right end only.
class OVGoalLine
{
public:
    // From x = start to x = end at the goal; without a goal the line has no points.
    static OVChartDataSeries goalSeries(float start, float end, std::optional<float> goal);
};
