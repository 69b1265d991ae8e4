/*
 * Checks what the activities gauge hands to its drawing: the coloured bands, the scale that turns
 * kilocalories into a fraction, and the text rows beside it. Bands run from 0 to 1 with the centre
 * at 0.5, so each side shows half of the scale's fraction.
 */
#include "ChartPrinters.h"
#include "reports/OVActivitiesChartContent.h"
#include "support/QtPrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using testing::Pointwise;

// Pointwise passes each pair as a tuple of actual and expected. Colours must match exactly, while
// bounds get a tolerance because float fractions such as 0.49 are inexact.
MATCHER(BandNear, "")
{
    const OVChartBand& actual = std::get<0>(arg);
    const OVChartBand& expected = std::get<1>(arg);
    return actual.color == expected.color && std::abs(actual.from - expected.from) < 1e-6 &&
           std::abs(actual.to - expected.to) < 1e-6;
}

struct GaugeCase
{
    const char* name;
    float credit;
    // How far the positive credit reaches left of the centre, and the overrun right of it.
    float left;
    float right;

    // GoogleTest finds this function by argument lookup and prints the name instead of the raw
    // bytes.
    friend void PrintTo(const GaugeCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class ActivitiesChartContentTest : public testing::TestWithParam<GaugeCase>
{};

TEST_P(ActivitiesChartContentTest, TheCreditGrowsFromTheCentreOnTheGaugesScale)
{
    const GaugeCase& testCase = GetParam();
    OVActivitiesChartContent gauge;
    gauge.setDeduzovoCredit(testCase.credit);
    // Four bands are expected for every credit; a side without a value keeps its band at zero
    // width.
    const OVChartBands expected{{OVChartColor::Nil, 0, 0.5 - testCase.left},
                                {OVChartColor::PositiveCredit, 0.5 - testCase.left, 0.5},
                                {OVChartColor::Overflow, 0.5, 0.5 + testCase.right},
                                {OVChartColor::Nil, 0.5 + testCase.right, 1}};
    EXPECT_THAT(gauge.barDistributionBands(), Pointwise(BandNear(), expected));
}

// A credit of 200 is 0.5 on the scale, hence 0.25 to the left; -1000 is 0.75, hence 0.375 to the
// right. From 2000 the left side would reach 0.5 but stops at 0.49.
INSTANTIATE_TEST_SUITE_P(Credits, ActivitiesChartContentTest,
                         testing::Values(GaugeCase{"Plus200", 200, 0.25, 0}, GaugeCase{"Plus2500", 2500, 0.49, 0},
                                         GaugeCase{"Plus2000", 2000, 0.49, 0}, GaugeCase{"Minus1000", -1000, 0, 0.375},
                                         GaugeCase{"Zero", 0, 0, 0}),
                         [](const testing::TestParamInfo<GaugeCase>& info) { return info.param.name; });

// The scale is linear in pieces: 0 to 200 fills the first half, 200 to 1000 the next quarter and
// 1000 to 2000 the last, with larger values held at 1. For 600 that is 0.5 + 400/800 × 0.25 =
// 0.625.
TEST(ActivitiesChartScaleTest, IsContinuousAndFillsHalfQuarterQuarter)
{
    const std::pair<float, float> scale[] = {{0, 0},       {100, 0.25},   {200, 0.5}, {600, 0.625},
                                             {1000, 0.75}, {1500, 0.875}, {2000, 1},  {5000, 1}};
    for (const auto& [kcal, fraction] : scale)
        EXPECT_FLOAT_EQ(OVActivitiesChartContent::getFractionForValue(kcal), fraction) << kcal;
}

// The net is 1200 - 1500 = -300; the credit is shown as set and plays no part in it.
TEST(ActivitiesChartRowsTest, TheNetIsIntakesLessBurnedWithItsSign)
{
    OVActivitiesChartContent gauge;
    gauge.setConsumedDeduzovo(1200);
    gauge.setBurnedDeduzovo(1500);
    gauge.setDeduzovoCredit(2300);
    using Row = OVActivitiesChartContent::Row;
    EXPECT_EQ(gauge.labelRows(), (QList<Row>{{"Credit", "2300 kcal", Row::Style::Emphasized},
                                             {"Intakes", "1200 kcal", Row::Style::Faint},
                                             {"Burned", "1500 kcal", Row::Style::Faint},
                                             {"Net", "-300 kcal", Row::Style::Plain}}));
}

} // namespace
