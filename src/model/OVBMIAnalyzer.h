#pragma once

#include <QDate>

// The body-mass index and its optimal range by age and gender. Without state: the operations are static.
class OVBMIAnalyzer
{
public:
    // -1 for a height of 0.
    static float getBMIForWeightUsingCmFormula(float kilograms, float centimetres);
    static float getBMIForWeightUsingInchFormula(float pounds, float inches);

    // 19 up to 25 years, then 19.5, 20, 20.5, 21 for each decade to 64, 22 from 65; one more for men.
    static float minOptimalBMIForAge(int age, int gender);
    // The lower bound + 5.
    static float maxOptimalBMIForAge(int age, int gender);

    // Full years from the birthday to today (Clock::today()).
    static int ageForBirthday(const QDate& birthday);
};
