/*
 * Checks how a day's energy and macronutrients turn into a horizontal bar: its coloured bands, the
 * separators between them, the five labels, the fill colour and the goal text. A table of days
 * goes through one parameterized test, which sets the figures on a fresh chart content and
 * compares what it derives from them. Two further tests cover energies that give no usable width
 * and bars without room for separators. Bands and separators are fractions of the bar, from 0 to
 * 1.
 */
#include "ChartPrinters.h"
#include "reports/OVDeduzovoChartContent.h"
#include "support/QtPrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pointwise;

// The width a segment gets when its energy yields none of its own, such as 0 kcal.
constexpr float sliver = OVDeduzovoChartContent::sliverFraction;
// A bar 400 points wide with rounded ends of radius 10: separators only between 0.025 and 0.975.
constexpr qreal barWidth = 400;
// 10 / 400 = 0.025 is the share of the bar that a rounded end takes.
constexpr qreal cornerRadius = 10;

// Pointwise hands over a pair of the actual and the expected band. Colours must be equal, while
// the ends may differ by less than 1e-5, because they are sums of rounded fractions.
MATCHER(BandNear, "")
{
    const OVChartBand& actual = std::get<0>(arg);
    const OVChartBand& expected = std::get<1>(arg);
    return actual.color == expected.color && std::abs(actual.from - expected.from) < 1e-5 &&
           std::abs(actual.to - expected.to) < 1e-5;
}

struct BarCase
{
    const char* name;
    float goal;
    float total;
    float protein;
    float carbs;
    float fat;
    // Expected bands from left to right, each starting where the one before ends.
    OVChartBands bands;
    QList<qreal> separators;
    // Subtitles of the protein, carbohydrate and fat labels: their percentages and grams.
    QStringList macronutrientSubtitles;
    // Goes into the second subtitle of the "Other" label, whose first stays empty.
    QString otherEnergy;
    // Its swatch also serves as the expected fill colour of the bar.
    OVDeduzovoChartContent::Label remaining;

    // Makes GoogleTest show the case's name instead of the bytes of the struct.
    friend void PrintTo(const BarCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// Four slivers side by side in the bar's order, for days on which no segment has a width of its
// own. From 0 the carbohydrates run from one sliver to two and the other energy ends at four.
OVChartBands slivers(float start = 0)
{
    return {{OVChartColor::Protein, start, start + sliver},
            {OVChartColor::Carbs, start + sliver, start + 2 * sliver},
            {OVChartColor::Fat, start + 2 * sliver, start + 3 * sliver},
            {OVChartColor::Other, start + 3 * sliver, start + 4 * sliver}};
}

OVChartBands withFill(OVChartBands bands, OVChartColor fill)
{
    // The fill covers what is left, from the end of the last band to 1. The list must not be
    // empty, since last() needs an element.
    bands.append({fill, bands.last().to, 1});
    return bands;
}

class DeduzovoChartContentTest : public testing::TestWithParam<BarCase>
{
protected:
    static OVDeduzovoChartContent content(const BarCase& testCase)
    {
        OVDeduzovoChartContent content;
        content.setDeduzovoGoal(testCase.goal);
        content.setTotalDeduzovo(testCase.total);
        content.setTotalProtein(testCase.protein);
        content.setTotalCarbs(testCase.carbs);
        content.setTotalFat(testCase.fat);
        return content;
    }
};

TEST_P(DeduzovoChartContentTest, SegmentsSeparatorsAndLabelsShowTheDaysEnergyAgainstTheGoal)
{
    const BarCase& testCase = GetParam();
    const OVDeduzovoChartContent bar = content(testCase);

    // Pointwise also requires equal lengths, so a missing or an additional band fails as well.
    EXPECT_THAT(bar.barDistributionBands(), Pointwise(BandNear(), testCase.bands));
    EXPECT_THAT(bar.separatorPositions(barWidth, cornerRadius), Pointwise(FloatNear(1e-5), testCase.separators));

    const QList<OVDeduzovoChartContent::Label> labels = bar.labels();
    // An assertion that stops the test, because at(4) below needs all five labels.
    ASSERT_EQ(labels.size(), 5);
    QStringList macronutrientSubtitles;
    for (int index = 0; index < 3; ++index)
        macronutrientSubtitles << labels.at(index).subtitle1 << labels.at(index).subtitle2;
    EXPECT_EQ(macronutrientSubtitles, testCase.macronutrientSubtitles);
    EXPECT_EQ(labels.at(3), (OVDeduzovoChartContent::Label{"Other", OVChartColor::Other, {}, testCase.otherEnergy}));
    EXPECT_EQ(labels.at(4), testCase.remaining);
    EXPECT_EQ(bar.barFillColor(), testCase.remaining.swatch) << "the remaining label shows the fill colour";
    // The goal is printed without decimals when it is whole, as in "(Goal 2000 Kcal)".
    EXPECT_EQ(bar.goalText(), QStringLiteral("(Goal %1 Kcal)").arg(testCase.goal));
}

// Protein and carbohydrates count 4 kcal per gram, fat 9. In AtTheGoal 50 g protein are 200 kcal,
// a width of 200 / 2000 = 0.1. The percentages are shares of the macronutrients' energy: 200 /
// 1650 gives 12 %. If the macronutrients exceed the total, the total is the divisor, so 400 / 1000
// gives 40 % and the three add up to 125 %. Above the goal the widths shrink by goal / total: in
// OverTheGoal protein takes 200 / 2500 * 0.8 = 0.064.
INSTANTIATE_TEST_SUITE_P(
    Days, DeduzovoChartContentTest,
    testing::Values(BarCase{"NothingEaten",
                            2000,
                            0,
                            0,
                            0,
                            0,
                            withFill(slivers(), OVChartColor::Nil),
                            {},
                            {"0 %", "0 g", "0 %", "0 g", "0 %", "0 g"},
                            "0 kcal",
                            {"Remain", OVChartColor::Nil, "2000 Kcal", {}}},
                    // 200 + 1000 + 450 kcal of macronutrients and 350 kcal of other energy fill the bar exactly.
                    BarCase{"AtTheGoal",
                            2000,
                            2000,
                            50,
                            250,
                            50,
                            {{OVChartColor::Protein, 0, 0.1},
                             {OVChartColor::Carbs, 0.1, 0.6},
                             {OVChartColor::Fat, 0.6, 0.825},
                             {OVChartColor::Other, 0.825, 1},
                             {OVChartColor::Nil, 1, 1}},
                            {0.1, 0.6, 0.825},
                            {"12 %", "50 g", "61 %", "250 g", "27 %", "50 g"},
                            "350 kcal",
                            {"Remain", OVChartColor::Nil, "0 Kcal", {}}},
                    // 200 + 1200 + 540 + 560 kcal in 0.8 of the bar; the overrun fills the rest.
                    BarCase{"OverTheGoal",
                            2000,
                            2500,
                            50,
                            300,
                            60,
                            {{OVChartColor::Protein, 0, 0.064},
                             {OVChartColor::Carbs, 0.064, 0.448},
                             {OVChartColor::Fat, 0.448, 0.6208},
                             {OVChartColor::Other, 0.6208, 0.8},
                             {OVChartColor::Overflow, 0.8, 1}},
                            {0.064, 0.448, 0.6208, 0.8},
                            {"10 %", "50 g", "62 %", "300 g", "28 %", "60 g"},
                            "560 kcal",
                            {"Overrun", OVChartColor::Overflow, "500 Kcal", {}}},
                    BarCase{"NoProtein",
                            2000,
                            1000,
                            0,
                            100,
                            20,
                            withFill({{OVChartColor::Protein, 0, sliver},
                                      {OVChartColor::Carbs, sliver, sliver + 0.2f},
                                      {OVChartColor::Fat, sliver + 0.2f, sliver + 0.29f},
                                      {OVChartColor::Other, sliver + 0.29f, sliver + 0.5f}},
                                     OVChartColor::Nil),
                            {},
                            {"0 %", "0 g", "69 %", "100 g", "31 %", "20 g"},
                            "420 kcal",
                            {"Remain", OVChartColor::Nil, "1000 Kcal", {}}},
                    // 400 + 400 + 450 kcal of macronutrients in 1000 kcal: the shares are taken of 1000 kcal.
                    BarCase{"MacronutrientsAboveTheTotal",
                            2000,
                            1000,
                            100,
                            100,
                            50,
                            withFill({{OVChartColor::Protein, 0, 0.2},
                                      {OVChartColor::Carbs, 0.2, 0.4},
                                      {OVChartColor::Fat, 0.4, 0.625},
                                      {OVChartColor::Other, 0.625, 0.625 + sliver}},
                                     OVChartColor::Nil),
                            {0.2, 0.4, 0.625, 0.625 + sliver},
                            {"40 %", "100 g", "40 %", "100 g", "45 %", "50 g"},
                            "0 kcal",
                            {"Remain", OVChartColor::Nil, "1000 Kcal", {}}},
                    // The same at a goal of 1000 kcal: the fat reaches past the bar's end and is cut there.
                    BarCase{"MacronutrientsPastTheBar",
                            1000,
                            1000,
                            100,
                            100,
                            50,
                            {{OVChartColor::Protein, 0, 0.4},
                             {OVChartColor::Carbs, 0.4, 0.8},
                             {OVChartColor::Fat, 0.8, 1},
                             {OVChartColor::Other, 1, 1}},
                            {0.4, 0.8},
                            {"40 %", "100 g", "40 %", "100 g", "45 %", "50 g"},
                            "0 kcal",
                            {"Remain", OVChartColor::Nil, "0 Kcal", {}}},
                    BarCase{"GoalZero",
                            0,
                            500,
                            10,
                            50,
                            10,
                            withFill(slivers(), OVChartColor::Overflow),
                            {},
                            {"12 %", "10 g", "61 %", "50 g", "27 %", "10 g"},
                            "170 kcal",
                            {"Overrun", OVChartColor::Overflow, "500 Kcal", {}}}),
    [](const testing::TestParamInfo<BarCase>& info) { return info.param.name; });

// With a goal of 2000 kcal, 1000 fill half of the bar and 2000 all of it, and this full width is
// still accepted.
TEST(DeduzovoChartSegmentWidthTest, WidthsOutsideTheBarOrNotANumberBecomeTheSliver)
{
    OVDeduzovoChartContent bar;
    bar.setDeduzovoGoal(2000);
    EXPECT_FLOAT_EQ(bar.computeGradientFractionForDeduzovo(1000), 0.5f);
    EXPECT_FLOAT_EQ(bar.computeGradientFractionForDeduzovo(2000), 1.0f);
    // 4000 kcal would be twice the bar. It falls back to the sliver like zero, negative and
    // non-finite energies, instead of being cut to 1.
    for (const float kcal : {0.0f, -100.0f, 4000.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(bar.computeGradientFractionForDeduzovo(kcal), sliver) << kcal;

    // A total that is not a number leaves no segment undefined either.
    bar.setTotalDeduzovo(std::numeric_limits<float>::quiet_NaN());
    // Gives one segment a real energy of 40 kcal beside the undefined total, so the loop below
    // sees both kinds.
    bar.setTotalProtein(10);
    for (const OVChartBand& band : bar.barDistributionBands()) {
        // A NaN fails no ordinary "greater than" check, so finiteness is tested on its own.
        EXPECT_TRUE(std::isfinite(band.from) && std::isfinite(band.to));
        EXPECT_LE(band.to, 1);
    }
}

TEST(DeduzovoChartSeparatorTest, ABarWithoutWidthHasNoSeparators)
{
    OVDeduzovoChartContent bar;
    bar.setDeduzovoGoal(2000);
    bar.setTotalDeduzovo(2000);
    bar.setTotalProtein(50);
    bar.setTotalCarbs(250);
    bar.setTotalFat(50);
    // The figures are those of AtTheGoal, which has separators at 0.1, 0.6 and 0.825. This shows
    // that the empty results below come from the width and radius alone.
    EXPECT_EQ(bar.separatorPositions(400, 10).size(), 3);
    // The margin for the rounded ends is radius / width, which a width of 0 leaves undefined.
    EXPECT_TRUE(bar.separatorPositions(0, 10).isEmpty());
    EXPECT_TRUE(bar.separatorPositions(-20, 10).isEmpty());
    // 205 / 400 = 0.5125 on the left and 0.4875 on the right leave an empty range between the
    // ends.
    EXPECT_EQ(bar.separatorPositions(400, 205), QList<qreal>()) << "rounded ends wider than the bar leave no room";
}

} // namespace
