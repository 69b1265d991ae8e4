/*
 * Multiplies by a fixed factor for each direction and rounds the result to float, so a value
 * converted there and back can differ slightly from the original.
 */
#include "model/OVUnitConverter.h"

float OVUnitConverter::convertLbsToKg(float pounds)
{
    return static_cast<float>(static_cast<double>(pounds) * 0.45359237);
}

float OVUnitConverter::convertKgToLbs(float kilograms)
{
    return static_cast<float>(static_cast<double>(kilograms) * 2.20462262);
}

float OVUnitConverter::convertCmToInches(float centimetres)
{
    return static_cast<float>(static_cast<double>(centimetres) * 0.393700787);
}

float OVUnitConverter::convertInchesToCm(float inches)
{
    return static_cast<float>(static_cast<double>(inches) * 2.54);
}
