#pragma once

// Conversions between kilograms and pounds and between centimetres and inches, computed in double precision.
class OVUnitConverter
{
public:
    static float convertLbsToKg(float pounds);
    static float convertKgToLbs(float kilograms);
    static float convertCmToInches(float centimetres);
    static float convertInchesToCm(float inches);
};
