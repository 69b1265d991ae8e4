/*
 * Computes the body-mass index from metric or imperial measures, the optimal range for an age and
 * gender, and the age itself.
 */
#include "model/OVBMIAnalyzer.h"

#include "model/OVUser.h"
#include "platform/foundation/Clock.h"

namespace {

constexpr float noIndex = -1;
constexpr float optimalRangeWidth = 5;

float bodyMassIndex(double weight, double height, double factor)
{
    // A height of 0 would divide by zero, so it yields the marker -1. Otherwise 80 kg at 180 cm
    // gives 80 * 10000 / 32400, about 24.7.
    if (height == 0)
        return noIndex;
    return static_cast<float>(weight * factor / (height * height));
}

} // namespace

float OVBMIAnalyzer::getBMIForWeightUsingCmFormula(float kilograms, float centimetres)
{
    return bodyMassIndex(kilograms, centimetres, 10000);
}

float OVBMIAnalyzer::getBMIForWeightUsingInchFormula(float pounds, float inches)
{
    return bodyMassIndex(pounds, inches, 703);
}

float OVBMIAnalyzer::minOptimalBMIForAge(int age, int gender)
{
    float lowerBound = 22;
    if (age <= 25)
        lowerBound = 19;
    else if (age <= 34)
        lowerBound = 19.5;
    else if (age <= 44)
        lowerBound = 20;
    else if (age <= 54)
        lowerBound = 20.5;
    else if (age <= 64)
        lowerBound = 21;
    // A man of 30 gets 19.5 + 1 = 20.5, and so an upper bound of 25.5.
    return gender == OVMaleGender ? lowerBound + 1 : lowerBound;
}

float OVBMIAnalyzer::maxOptimalBMIForAge(int age, int gender)
{
    return minOptimalBMIForAge(age, gender) + optimalRangeWidth;
}

int OVBMIAnalyzer::ageForBirthday(const QDate& birthday)
{
    const QDate today = Clock::today();
    int age = today.year() - birthday.year();
    // The year difference is one too high until this year's birthday is reached; on the day itself
    // the new age already counts.
    if (today.month() < birthday.month() || (today.month() == birthday.month() && today.day() < birthday.day()))
        --age;
    return age;
}
