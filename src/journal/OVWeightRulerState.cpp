/*
 * Clamps a ruler's value into its range; std::clamp requires that minValue is not greater than
 * maxValue.
 */
#include "journal/OVWeightRulerState.h"

#include <algorithm>

void OVWeightRulerState::set(float minimum, float maximum, float newValue)
{
    minValue = minimum;
    maxValue = maximum;
    setValue(newValue);
}

void OVWeightRulerState::setValue(float newValue)
{
    value = std::clamp(newValue, minValue, maxValue);
}
