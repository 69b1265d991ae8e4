/*
 * Checks the data model beneath the charts: tick names, points, series, data sets, the extent
 * taken from the ticks, and the scale that maps a value to a distance in the plot. Points are
 * collected in series and series in a data set, whose ticks, not its points, give the renderer the
 * smallest and largest value. These two become the ends of the scale. No painting is involved, so
 * the results are compared as plain numbers and texts.
 */
#include "reports/charts/OVChartDataSet.h"
#include "reports/charts/OVChartRenderer.h"
#include "reports/charts/OVChartScale.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>
#include <ostream>

namespace {

struct TickNameCase
{
    const char* name;
    float value;
    QString expected;
};

void PrintTo(const TickNameCase& c, std::ostream* out)
{
    *out << c.name;
}

// The names contain a decimal separator, so the tests run in the C locale; the system's is set
// again afterwards.
class TickNameTest : public testing::TestWithParam<TickNameCase>
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(TickNameTest, ATickWithoutANameIsNamedByItsValueWithAtMostTwoDecimals)
{
    const OVScaleMapper tick = OVScaleMapper::scaleMapperWithValue(GetParam().value);
    EXPECT_EQ(tick.valueName(), GetParam().expected);
}

// Decimals are shown as far as needed: 25 stays "25" and not "25.00", while 1.234 is cut to
// "1.23".
INSTANTIATE_TEST_SUITE_P(Values, TickNameTest,
                         testing::Values(TickNameCase{"Whole", 25.0f, "25"}, TickNameCase{"OneDecimal", 2.5f, "2.5"},
                                         TickNameCase{"TwoDecimals", 1.25f, "1.25"},
                                         TickNameCase{"ThirdDecimalRoundedAway", 1.234f, "1.23"},
                                         TickNameCase{"Negative", -500.0f, "-500"},
                                         TickNameCase{"LeadingZero", 0.5f, "0.5"}),
                         [](const testing::TestParamInfo<TickNameCase>& info) { return info.param.name; });

// The first reading of a name fixes it: after setValue(30) the tick still says "25". A value
// therefore has to be final before its name is read.
TEST(ScaleMapperTest, TheNameReadOnceStaysWhenTheValueChanges)
{
    OVScaleMapper tick = OVScaleMapper::scaleMapperWithValue(25);
    EXPECT_EQ(tick.valueName(), "25");
    tick.setValue(30);
    EXPECT_EQ(tick.valueName(), "25");

    OVScaleMapper named = OVScaleMapper::scaleMapperWithValue(1, QStringLiteral("Mon"));
    EXPECT_EQ(named.valueName(), "Mon");
}

// The y values differ in each pair but play no part, so two points at the same x compare as equal
// even at 500 and 0. A sort by this comparison orders points from left to right.
TEST(ChartPointTest, PointsCompareByTheirXAlone)
{
    const OVChartPoint left = OVChartPoint::pointWithX(1, 500);
    const OVChartPoint right = OVChartPoint::pointWithX(2, 100);
    EXPECT_EQ(pointCompare(left, right), -1);
    EXPECT_EQ(pointCompare(right, left), 1);
    EXPECT_EQ(pointCompare(left, OVChartPoint::pointWithX(1, 0)), 0);
    EXPECT_FALSE(left.label().has_value());
    EXPECT_EQ(left.labelY(), 0);
}

TEST(ChartDataSeriesTest, ANewSeriesIsBlackAndFillsGreyAboveBlack)
{
    const OVChartDataSeries series;
    EXPECT_EQ(series.seriesColor(), QColor(Qt::black));
    EXPECT_EQ(series.valueColor(), QColor(Qt::black));
    // Two stops at the same place, 0.5, make a hard edge between the colours and not a gradual
    // change.
    ASSERT_EQ(series.gradient().size(), 2);
    EXPECT_EQ(series.gradient().at(0), QGradientStop(0.5, QColor::fromRgbF(0.5, 0.5, 0.5)));
    EXPECT_EQ(series.gradient().at(1), QGradientStop(0.5, QColor(Qt::black)));
    EXPECT_EQ(series.gradientDrawingStyle(), GradientDrawingStyleFromBottom);
    EXPECT_TRUE(series.showPointValues());
    EXPECT_EQ(series.lineWidth(), 1);
}

// Removal goes by index and the later entries move up: without the middle point, the one at x = 3
// is found at place 1. pointAt() gives access to the stored point, so a change through it shows in
// values().
TEST(ChartDataSeriesTest, PointsAndSeriesAreRemovedByTheirPlace)
{
    OVChartDataSeries series;
    series.addPoint(OVChartPoint::pointWithX(1, 10));
    series.addPoint(OVChartPoint::pointWithX(2, 10));
    series.addPoint(OVChartPoint::pointWithX(3, 10));
    series.removePoint(1);
    ASSERT_EQ(series.values().size(), 2);
    EXPECT_EQ(series.values().at(1).x(), 3);
    series.pointAt(0).setY(-300);
    EXPECT_EQ(series.values().at(0).y(), -300);

    OVChartDataSet set;
    set.addDataSeries(series);
    set.addDataSeries(OVChartDataSeries());
    set.removeDataSeries(0);
    ASSERT_EQ(set.dataSeries().size(), 1);
    EXPECT_TRUE(set.dataSeries().at(0).values().isEmpty());
}

// Without ticks both ends are 0, so callers need no check of their own for an empty axis.
TEST(ChartDataSetTest, TheFirstAndLastXTickAreZeroWithoutTicks)
{
    OVChartDataSet set;
    EXPECT_EQ(set.firstXScaleValue(), 0);
    EXPECT_EQ(set.lastXScaleValue(), 0);
    set.setXScaleValues({OVScaleMapper::scaleMapperWithValue(1), OVScaleMapper::scaleMapperWithValue(7)});
    EXPECT_EQ(set.firstXScaleValue(), 1);
    EXPECT_EQ(set.lastXScaleValue(), 7);
}

QList<OVScaleMapper> ticks(std::initializer_list<float> values)
{
    QList<OVScaleMapper> result;
    for (float value : values)
        result.append(OVScaleMapper::scaleMapperWithValue(value));
    return result;
}

// The ticks need not be sorted. Without any, the result is -1 and 0, an extent of length 1, so a
// scale made from it does not divide by zero.
TEST(ChartExtentsTest, TicksInAnyOrderGiveTheirSmallestAndLargestValue)
{
    EXPECT_EQ(OVChartRenderer::getMinValueFromArray(ticks({500, -500, 2500, 0})), -500);
    EXPECT_EQ(OVChartRenderer::getMaxValueFromArray(ticks({500, -500, 2500, 0})), 2500);
    EXPECT_EQ(OVChartRenderer::getMinValueFromArray({}), -1);
    EXPECT_EQ(OVChartRenderer::getMaxValueFromArray({}), 0);
}

// The axes are independent: ticks for y alone leave x at its default of -1 to 0.
TEST(ChartExtentsTest, ARendererWithoutTicksHasTheExtentMinusOneToZero)
{
    OVChartRenderer renderer;
    EXPECT_EQ(renderer.getMinXValue(), -1);
    EXPECT_EQ(renderer.getMaxXValue(), 0);
    auto set = std::make_shared<OVChartDataSet>();
    set->setYScaleValues(ticks({70, 80, 60}));
    renderer.setDataSet(set);
    EXPECT_EQ(renderer.getMinXValue(), -1);
    EXPECT_EQ(renderer.getMinYValue(), 60);
    EXPECT_EQ(renderer.getMaxYValue(), 80);
}

// For a scale that is not usable, expectedOffset is 0 whatever the value.
struct ScaleCase
{
    const char* name;
    float minimum;
    float maximum;
    float value;
    bool usable;
    qreal expectedOffset;
};

void PrintTo(const ScaleCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChartScaleTest : public testing::TestWithParam<ScaleCase>
{};

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// A plot 300 units long.
TEST_P(ChartScaleTest, MapsTheExtentOntoThePlotAndNeverDividesByAnEmptyOrEndlessOne)
{
    const ScaleCase& c = GetParam();
    const OVChartScale scale(c.minimum, c.maximum, 300);
    EXPECT_EQ(scale.isUsable(), c.usable);
    EXPECT_DOUBLE_EQ(scale.offset(c.value), c.expectedOffset);
}

// The offset is (value - minimum) / (maximum - minimum) * 300: for 4 between 1 and 7 that is 3 / 6
// * 300 = 150, and for 0 between -500 and 2500 it is 500 / 3000 * 300 = 50. Values beyond the
// ticks are not clamped, so 3000 of 2500 lands at 360, outside the plot. An extent of length 0, an
// infinite one and one that is not a number are unusable and map to 0.
INSTANTIATE_TEST_SUITE_P(Extents, ChartScaleTest,
                         testing::Values(ScaleCase{"MinimumOnTheOrigin", 0, 2500, 0, true, 0},
                                         ScaleCase{"MaximumAtTheEnd", 0, 2500, 2500, true, 300},
                                         ScaleCase{"BetweenTicks", 1, 7, 4, true, 150},
                                         ScaleCase{"BelowZero", -500, 2500, 0, true, 50},
                                         ScaleCase{"OutsideTheTicksOutsideThePlot", 0, 2500, 3000, true, 360},
                                         ScaleCase{"NoTicks", -1, 0, 1, true, 600},
                                         ScaleCase{"AllTicksAtOneValue", 0, 0, 68, false, 0},
                                         ScaleCase{"InfiniteMaximum", 0, infinity, 100, false, 0},
                                         ScaleCase{"NotANumber", 0, notANumber, 100, false, 0}),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

} // namespace
