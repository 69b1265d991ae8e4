#pragma once

// What a ruler of the weight sheet holds: its range and its value, which always lies in the range.
struct OVWeightRulerState
{
    float minValue = 0;
    float maxValue = 0;
    float value = 0;

    // The range first, so that the value is clamped into the new one.
    void set(float minimum, float maximum, float newValue);
    void setValue(float newValue);

    friend bool operator==(const OVWeightRulerState&, const OVWeightRulerState&) = default;
};
