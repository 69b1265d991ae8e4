/*
 * Tests the BMI calculations: the optimal range for an age and gender, the index from weight and
 * height in metric and imperial units, and the age reached on a given day. The first two run over
 * tables whose case names become part of the test names, and the age test fixes today's date with
 * a manual clock.
 */
#include "model/OVBMIAnalyzer.h"
#include "model/OVUser.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct BandCase
{
    const char* name;
    int age;
    int gender;
    // Expected lower end of the range; the upper end is checked as this plus 5, so 19.5 stands for
    // 19.5 to 24.5.
    float lowerBound;

    friend void PrintTo(const BandCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class BMIBandTest : public testing::TestWithParam<BandCase>
{};

TEST_P(BMIBandTest, OptimalRangeStartsAtTheAgeBandAndSpansFive)
{
    EXPECT_FLOAT_EQ(OVBMIAnalyzer::minOptimalBMIForAge(GetParam().age, GetParam().gender), GetParam().lowerBound);
    EXPECT_FLOAT_EQ(OVBMIAnalyzer::maxOptimalBMIForAge(GetParam().age, GetParam().gender), GetParam().lowerBound + 5);
}

// Ages are chosen at the edges of the bands, such as 25 and 26 or 64 and 65, where an off-by-one
// comparison would show. In these rows a man's bound is 1 above a woman's of the same band.
// GoogleTest builds test names from the case names, so they may hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    AgesAndGenders, BMIBandTest,
    testing::Values(BandCase{"Woman25", 25, OVFemaleGender, 19}, BandCase{"Man25", 25, OVMaleGender, 20},
                    BandCase{"Woman26", 26, OVFemaleGender, 19.5}, BandCase{"Man26", 26, OVMaleGender, 20.5},
                    BandCase{"Woman34", 34, OVFemaleGender, 19.5}, BandCase{"Woman35", 35, OVFemaleGender, 20},
                    BandCase{"Man40", 40, OVMaleGender, 21}, BandCase{"Woman44", 44, OVFemaleGender, 20},
                    BandCase{"Woman45", 45, OVFemaleGender, 20.5}, BandCase{"Woman54", 54, OVFemaleGender, 20.5},
                    BandCase{"Man55", 55, OVMaleGender, 22}, BandCase{"Woman64", 64, OVFemaleGender, 21},
                    BandCase{"Woman65", 65, OVFemaleGender, 22}, BandCase{"Man65", 65, OVMaleGender, 23},
                    BandCase{"Child", 8, OVFemaleGender, 19}),
    [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

struct IndexCase
{
    const char* name;
    // A plain function pointer lets both formulas share one test; the units of weight and height
    // follow from the formula chosen.
    float (*formula)(float, float);
    float weight;
    float height;
    float expected;

    friend void PrintTo(const IndexCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class BMIIndexTest : public testing::TestWithParam<IndexCase>
{};

TEST_P(BMIIndexTest, IndexOfWeightAndHeight)
{
    EXPECT_FLOAT_EQ(GetParam().formula(GetParam().weight, GetParam().height), GetParam().expected);
}

// 80 kg at 180 cm is 80 * 10000 / 180², about 24.69; 160 lb at 70 in is 160 * 703 / 70², about
// 22.96. A height of zero must give -1 instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Formulas, BMIIndexTest,
    testing::Values(IndexCase{"Metric", OVBMIAnalyzer::getBMIForWeightUsingCmFormula, 80, 180, 800000.0f / 32400.0f},
                    IndexCase{"MetricZeroHeight", OVBMIAnalyzer::getBMIForWeightUsingCmFormula, 80, 0, -1},
                    IndexCase{"Imperial", OVBMIAnalyzer::getBMIForWeightUsingInchFormula, 160, 70, 160.0f * 703 / 4900},
                    IndexCase{"ImperialZeroHeight", OVBMIAnalyzer::getBMIForWeightUsingInchFormula, 160, 0, -1}),
    [](const testing::TestParamInfo<IndexCase>& info) { return info.param.name; });

TEST(BMIAgeTest, AgeCountsFullYearsUpToTheClocksToday)
{
    // The clock is not passed to ageForBirthday, so it has to exist before the calls and outlive
    // them. On 15 March 2024 a birthday on that very day counts as a full year, while one on the
    // 16th is still a year short.
    ManualClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    EXPECT_EQ(OVBMIAnalyzer::ageForBirthday(QDate(1984, 3, 15)), 40);
    EXPECT_EQ(OVBMIAnalyzer::ageForBirthday(QDate(1984, 3, 16)), 39);
    EXPECT_EQ(OVBMIAnalyzer::ageForBirthday(QDate(1984, 2, 29)), 40);
}

} // namespace
