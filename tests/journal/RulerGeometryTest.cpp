/*
 * Checks the arithmetic of the rulers without drawing anything: where ticks and labels fall, how
 * positions and values convert into each other, and how sizes follow the height. The ruler's value
 * always sits at the middle of its width, so changing it moves the scale under a fixed cursor. A
 * second group covers the date ruler, whose values are a year plus twelfths for the months, and
 * checks that rounding does not turn a month into its neighbour.
 */
#include "journal/OVDateRulerValue.h"
#include "journal/OVRulerGeometry.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using Kind = OVRulerGeometry::TickKind;

// The step width comes from the number of segments alone: 4 segments give 407 / 4 = 101.75, also
// when another width is passed. A default ruler therefore shows exactly the given number of steps.
OVRulerGeometry ruler(double value, int segments, int step, int subsegments, double width = 407, double height = 50)
{
    OVRulerGeometry geometry;
    geometry.width = width;
    geometry.height = height;
    geometry.value = value;
    geometry.step = step;
    geometry.stepWidth = OVRulerGeometry::stepWidthForSegments(segments);
    geometry.intermediateSubsegments = subsegments;
    return geometry;
}

struct LabelledTick
{
    double x;
    QString label;
    friend void PrintTo(const LabelledTick& tick, std::ostream* out)
    {
        *out << tick.label.toStdString() << " at " << tick.x;
    }
};

struct TickCase
{
    const char* name;
    OVRulerGeometry geometry;
    int tickCount;
    // The distance between any two neighbouring ticks, whatever their kinds: the step width
    // divided by the subsegments.
    double tickSpacing;
    QList<LabelledTick> largeTicks;
    QList<double> mediumTickXs;
    friend void PrintTo(const TickCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class RulerTicksTest : public testing::TestWithParam<TickCase>
{};

TEST_P(RulerTicksTest, PlacesLabelledLargeTicksEveryStepMediumOnesHalfWayAndSmallOnesBetween)
{
    const TickCase& testCase = GetParam();
    const QList<OVRulerGeometry::Tick> ticks = testCase.geometry.ticks();
    // Fatal, so that a wrong count is reported once and not as a string of wrong positions.
    ASSERT_EQ(ticks.size(), testCase.tickCount);

    QList<LabelledTick> large;
    QList<double> medium;
    for (int index = 0; index < ticks.size(); ++index) {
        const OVRulerGeometry::Tick& tick = ticks.at(index);
        // The first tick has no neighbour on its left to measure from.
        if (index > 0) {
            EXPECT_NEAR(tick.x - ticks.at(index - 1).x, testCase.tickSpacing, 1e-9) << "tick " << index;
        }
        EXPECT_GE(tick.x, 0);
        // The right edge is excluded: with the value 2 and 4 segments, the tick for 4 would fall
        // on 407 and is not drawn, which leaves 40 ticks and not 41.
        EXPECT_LT(tick.x, testCase.geometry.width);
        if (tick.kind == Kind::Large)
            large.append({tick.x, tick.label});
        else
            EXPECT_TRUE(tick.label.isEmpty());
        if (tick.kind == Kind::Medium)
            medium.append(tick.x);
    }
    // The loop below indexes both lists together, so their sizes have to agree first; the same
    // holds for the medium ticks.
    ASSERT_EQ(large.size(), testCase.largeTicks.size());
    for (int index = 0; index < large.size(); ++index) {
        EXPECT_NEAR(large.at(index).x, testCase.largeTicks.at(index).x, 1e-9);
        EXPECT_EQ(large.at(index).label, testCase.largeTicks.at(index).label);
    }
    ASSERT_EQ(medium.size(), testCase.mediumTickXs.size());
    for (int index = 0; index < medium.size(); ++index)
        EXPECT_NEAR(medium.at(index), testCase.mediumTickXs.at(index), 1e-9);
}

// The width of one step with four segments, 101.75; the one below it, 203.5, is for the two
// segments of the date ruler.
constexpr double quarter = 407.0 / 4;
constexpr double half = 407.0 / 2;

// Expected positions follow from the value in the middle. With 2.25 and four segments the left
// edge is 2.25 - 2 = 0.25, so the label 1 lies 0.75 of a step to the right, at 76.3125. The date
// ruler shows two years around 2010.25 and starts at 2009.25, which puts 2010 at 0.75 of half the
// width. With a step of 5, two steps left of 70 is 60.
INSTANTIATE_TEST_SUITE_P(
    Rulers, RulerTicksTest,
    testing::Values(
        // The normal ruler: the value 2 under the cursor puts 0 at the left edge.
        TickCase{"FourSegmentsTenSubsegments",
                 ruler(2, 4, 1, 10),
                 40,
                 quarter / 10,
                 {{0, "0"}, {quarter, "1"}, {2 * quarter, "2"}, {3 * quarter, "3"}},
                 {quarter / 2, 1.5 * quarter, 2.5 * quarter, 3.5 * quarter}},
        // A value between two ticks moves the scale; the first tick is the first at or right of the left edge.
        TickCase{"FourSegmentsBetweenTicks",
                 ruler(2.25, 4, 1, 10),
                 40,
                 quarter / 10,
                 {{0.75 * quarter, "1"}, {1.75 * quarter, "2"}, {2.75 * quarter, "3"}, {3.75 * quarter, "4"}},
                 {0.25 * quarter, 1.25 * quarter, 2.25 * quarter, 3.25 * quarter}},
        // The date ruler a quarter into 2010: one tick a month, the labels of 2010 and 2011 half the width apart.
        TickCase{"DateRulerAQuarterIntoTheYear",
                 ruler(OVDateRulerValue::valueForYearAndMonth(2010, 4), 2, 1, 12),
                 24,
                 half / 12,
                 {{0.75 * half, "2010"}, {1.75 * half, "2011"}},
                 {0.25 * half, 1.25 * half}},
        // A step of 5 labels every fifth value.
        TickCase{"StepOfFive",
                 ruler(70, 4, 5, 10),
                 40,
                 quarter / 10,
                 {{0, "60"}, {quarter, "65"}, {2 * quarter, "70"}, {3 * quarter, "75"}},
                 {quarter / 2, 1.5 * quarter, 2.5 * quarter, 3.5 * quarter}},
        // One subsegment: only large ticks (half of one subsegment is none, and nothing is divided by it).
        TickCase{"OneSubsegment",
                 ruler(2, 4, 1, 1),
                 4,
                 quarter,
                 {{0, "0"}, {quarter, "1"}, {2 * quarter, "2"}, {3 * quarter, "3"}},
                 {}},
        // No segments, no step, no subsegments or a negative step: no ticks, and no division by zero.
        TickCase{"NoSegments", ruler(2, 0, 1, 10), 0, 0, {}, {}},
        TickCase{"StepZero", ruler(2, 4, 0, 10), 0, 0, {}, {}},
        TickCase{"NoSubsegments", ruler(2, 4, 1, 0), 0, 0, {}, {}},
        TickCase{"NegativeStep", ruler(2, 4, -1, 10), 0, 0, {}, {}}),
    [](const testing::TestParamInfo<TickCase>& info) { return info.param.name; });

TEST(RulerGeometryTest, TheValueUnderTheCursorIsTheRulersValue)
{
    for (const double value : {0.0, 2.0, 17.3, 2010.25, -4.5}) {
        const OVRulerGeometry geometry = ruler(value, 4, 1, 10);
        EXPECT_DOUBLE_EQ(geometry.valueAtX(407.0 / 2), value);
        EXPECT_DOUBLE_EQ(geometry.xForValue(value), 407.0 / 2);
        // There and back again from a position off the middle; two conversions may each round,
        // hence the tolerance.
        EXPECT_NEAR(geometry.xForValue(geometry.valueAtX(12.5)), 12.5, 1e-9);
    }
    // Half the width is two steps of 101.75, so the left edge shows 2 - 2 = 0, and startValue() is
    // that same value.
    EXPECT_DOUBLE_EQ(ruler(2, 4, 1, 10).valueAtX(0), 0);
    EXPECT_DOUBLE_EQ(ruler(2, 4, 1, 10).startValue(), 0);
}

TEST(RulerGeometryTest, DraggingTheScaleMovesTheValueAgainstTheMouse)
{
    const OVRulerGeometry date = ruler(OVDateRulerValue::valueForYearAndMonth(2010, 4), 2, 1, 12);
    // One year is 203.5 wide here, so a delta of -203.5 adds a whole year to 2010.25.
    EXPECT_NEAR(date.valueAfterDelta(-407.0 / 2), 2011.25, 1e-4) << "half the width to the left is a year later";
    // 407 / 24 is a twelfth of a year's 203.5. The tolerance of 1e-4 is far below a month, which
    // is about 0.083.
    EXPECT_NEAR(date.valueAfterDelta(407.0 / 24), 2010.25 - 1.0 / 12, 1e-4) << "a tick to the right, a month earlier";
    EXPECT_DOUBLE_EQ(ruler(10, 4, 1, 10).valueAfterDelta(0), 10);
}

TEST(RulerGeometryTest, ARulerWithoutExtentShowsItsValueEverywhere)
{
    // Three ways to have no usable scale: no segments, a step of zero and a negative number of
    // segments. Each would otherwise divide by zero or run backwards.
    for (const OVRulerGeometry& geometry : {ruler(3, 0, 1, 10), ruler(3, 4, 0, 10), ruler(3, -2, 1, 10)}) {
        EXPECT_FALSE(geometry.hasExtent());
        EXPECT_DOUBLE_EQ(geometry.startValue(), 3);
        EXPECT_DOUBLE_EQ(geometry.valueAtX(0), 3);
        // Without a scale even a value far from 3 is placed in the middle.
        EXPECT_DOUBLE_EQ(geometry.xForValue(50), 407.0 / 2);
        EXPECT_DOUBLE_EQ(geometry.valueAfterDelta(100), 3);
        EXPECT_TRUE(geometry.ticks().isEmpty());
    }
    // Zero segments give a width of 0 instead of a division by zero, and hasExtent() then reports
    // the ruler as empty.
    EXPECT_DOUBLE_EQ(OVRulerGeometry::stepWidthForSegments(0), 0);
    EXPECT_DOUBLE_EQ(OVRulerGeometry::stepWidthForSegments(4), 407.0 / 4);
}

TEST(RulerGeometryTest, AbsurdSubsegmentCountsStopAtTheTickLimit)
{
    // Four segments of a million subsegments would make four million ticks.
    EXPECT_EQ(ruler(2, 4, 1, 1000000).ticks().size(), OVRulerGeometry::maximumTickCount);
    // The count still fits an int, but four segments of it, 8,000,000,000, do not. With 2.3 in the
    // middle the left edge is 0.3, some 600 million subsegments past the label 0, so the first
    // tick has to be calculated rather than counted up to.
    EXPECT_EQ(ruler(2.3, 4, 1, 2000000000).ticks().size(), OVRulerGeometry::maximumTickCount)
        << "the first tick is found without walking the subsegments";
    // A value that is not finite has no left edge to start from, so the result is empty and not a
    // list of meaningless positions.
    EXPECT_TRUE(ruler(std::nan(""), 4, 1, 10).ticks().isEmpty());
    EXPECT_TRUE(ruler(INFINITY, 4, 1, 10).ticks().isEmpty());
}

TEST(RulerGeometryTest, TickSizesAndTheLabelFontFollowTheHeight)
{
    const OVRulerGeometry normal = ruler(0, 4, 1, 10, 407, 50);
    EXPECT_EQ(normal.smallTickWidth(), 1);
    EXPECT_EQ(normal.mediumTickWidth(), 2);
    EXPECT_EQ(normal.largeTickWidth(), 3);
    // 0.45 of the height. A small tick is half as long, 11.25, and a medium one 1.33 times the
    // small one.
    EXPECT_DOUBLE_EQ(normal.largeTickLength(), 22.5);
    EXPECT_DOUBLE_EQ(normal.tickLength(Kind::Small), 11.25);
    EXPECT_DOUBLE_EQ(normal.tickLength(Kind::Medium), 11.25 * 1.33);
    // 0.3 of the height, which also gives the 9.6 for the height 32 below.
    EXPECT_DOUBLE_EQ(normal.fontSize(), 15);

    // The weight sheet's component rulers are 32 high.
    const OVRulerGeometry component = ruler(0, 4, 1, 10, 192, 32);
    // Small and medium ticks are equally thick at this height, so only their lengths tell them
    // apart.
    EXPECT_EQ(component.smallTickWidth(), 1);
    EXPECT_EQ(component.mediumTickWidth(), 1);
    EXPECT_EQ(component.largeTickWidth(), 2);
    EXPECT_DOUBLE_EQ(component.fontSize(), 9.6);
}

TEST(RulerGeometryTest, LabelsAreWholeNumbersWithoutSeparators)
{
    EXPECT_EQ(OVRulerGeometry::labelForValue(2010.0000001), "2010");
    // Rounded to the nearest whole number: cutting off the fraction would label this tick 2009.
    EXPECT_EQ(OVRulerGeometry::labelForValue(2009.9999), "2010");
    EXPECT_EQ(OVRulerGeometry::labelForValue(12345), "12345");
    // Rounding -0.2 gives a negative zero in floating point; the label must not show its sign.
    EXPECT_EQ(OVRulerGeometry::labelForValue(-0.2), "0");
    EXPECT_EQ(OVRulerGeometry::labelForValue(2.5), "2") << "halves to the even neighbour";
    EXPECT_EQ(OVRulerGeometry::labelForValue(3.5), "4");
    EXPECT_EQ(OVRulerGeometry::labelForValue(-7), "-7");
}

// The month of a ruler value.

TEST(DateRulerValueTest, EveryExactMonthValueGivesItsOwnMonthInSingleAndDoublePrecision)
{
    // Counts the months that a plain floor gets wrong, to show that the table really tests the
    // correction.
    int naiveMisses = 0;
    for (int year = 1990; year <= 2126; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // A float near 2010 has steps of about 0.00012, far coarser than a double, so the same
            // month reaches the lookup with a different rounding error.
            const float single = OVDateRulerValue::valueForYearAndMonth(year, month);
            const double exact = year + (month - 1) / 12.0;
            const OVDateRulerValue::YearAndMonth expected{year, month};
            EXPECT_EQ(OVDateRulerValue::yearAndMonthForValue(single), expected) << year << "-" << month;
            EXPECT_EQ(OVDateRulerValue::yearAndMonthForValue(exact), expected) << year << "-" << month;
            // What the floor alone gives: the month before for a third of the months.
            const double whole = std::floor(exact);
            // February 2010 is one of them: 2010 + 1 / 12 is stored slightly too low, the fraction
            // times 12 comes out just under 1, and the floor makes it month 1.
            if (int(std::floor((exact - whole) * 12)) + 1 != month)
                ++naiveMisses;
        }
    }
    EXPECT_GT(naiveMisses, 500) << "the table covers the months the floor alone gets wrong";
}

TEST(DateRulerValueTest, ValuesBetweenMonthsBelongToTheMonthTheyFallIn)
{
    using YearAndMonth = OVDateRulerValue::YearAndMonth;
    // 6.5 months into the year lies in the seventh month, as month numbers start at 1.
    EXPECT_EQ(OVDateRulerValue::yearAndMonthForValue(2010 + 6.5 / 12), (YearAndMonth{2010, 7}));
    EXPECT_EQ(OVDateRulerValue::yearAndMonthForValue(2010 + 5.9 / 12), (YearAndMonth{2010, 6}))
        << "a tenth of a month before July is still June";
    // Just before the start of a year both parts step back, to December of the year before.
    EXPECT_EQ(OVDateRulerValue::yearAndMonthForValue(2010 - 0.1 / 12), (YearAndMonth{2009, 12}));
    // Only a hundredth of a month before January 2011 and still December, so the allowance for
    // rounding errors has to stay smaller than that.
    EXPECT_EQ(OVDateRulerValue::yearAndMonthForValue(2010 + 11.99 / 12), (YearAndMonth{2010, 12}));
}

TEST(DateRulerValueTest, ADatesValueAndRangeComeFromItsYearAndMonth)
{
    // The day and the time are there to be ignored: March gives two twelfths, whatever the 17th
    // and half past nine would add.
    const QDateTime date(QDate(2010, 3, 17), QTime(9, 30));
    EXPECT_FLOAT_EQ(OVDateRulerValue::valueForDate(date), 2010 + 2.0f / 12);
    // A hundred years after the date's year; the month adds nothing.
    EXPECT_FLOAT_EQ(OVDateRulerValue::maximumValueForDate(date), 2110);
    EXPECT_FLOAT_EQ(OVDateRulerValue::minimumValue, 1990);
}

} // namespace
