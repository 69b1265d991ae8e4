/*
 * Tables of inputs and expected results for two small rules of the weight report: where its split
 * dividers may stand, and when the scale import button is shown. The rules are called as plain
 * functions, with no view, settings or store behind them. Each parameterised test takes one case,
 * passes its values to the rule and compares the single result.
 */
#include "reports/OVScaleImportButtonRule.h"
#include "reports/OVWeightReportSplitLimits.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A divider of nullopt expects the drag to give no new position.
struct DragCase
{
    const char* name;
    qreal current;
    qreal dy;
    qreal pointer;
    std::optional<qreal> divider;
};

void PrintTo(const DragCase& c, std::ostream* out)
{
    *out << c.name;
}

class SplitDragTest : public testing::TestWithParam<DragCase>
{};

// A split view 500 high: the divider stays between 100 and 400.
TEST_P(SplitDragTest, ADragStopsAtTheLimitsAndFollowsThePointerOnlyWithinThem)
{
    const DragCase& c = GetParam();
    EXPECT_EQ(OVWeightReportSplitLimits::dividerForDrag(c.current, c.dy, c.pointer, 500), c.divider);
}

// The position aimed at is current + dy. 350 + 100 = 450 passes the limit and stops at 400, and
// 150 - 100 = 50 stops at 100, wherever the pointer is. 280 + 20 = 300 lies within, so there the
// pointer decides: at 300 it is followed, at 420 or 90 it is itself outside and the drag gives
// nothing.
INSTANTIATE_TEST_SUITE_P(Drags, SplitDragTest,
                         testing::Values(DragCase{"PastTheTopStopsAtIt", 350, 100, 460, 400},
                                         DragCase{"PastTheBottomStopsAtIt", 150, -100, 40, 100},
                                         DragCase{"WithinWithThePointerWithin", 280, 20, 300, 300},
                                         DragCase{"WithinWithThePointerAbove", 280, 20, 420, std::nullopt},
                                         DragCase{"WithinWithThePointerBelow", 280, 20, 90, std::nullopt}),
                         [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// Open, the divider keeps a fifth of the 300 free at either end: 60 and 240. Collapsed, both
// limits are 300 - 6 = 294, so it cannot be moved.
TEST(SplitLimitsTest, TheCollapsedInnerDividerStaysAtTheBottom)
{
    const auto open = OVWeightReportSplitLimits::innerLimits(300, 6, false);
    EXPECT_EQ(open.min, 60);
    EXPECT_EQ(open.max, 240);
    const auto collapsed = OVWeightReportSplitLimits::innerLimits(300, 6, true);
    EXPECT_EQ(collapsed.min, 294);
    EXPECT_EQ(collapsed.max, 294);
}

struct ButtonCase
{
    const char* name;
    std::optional<qint64> validated;
    bool leanMass;
    bool shown;
};

void PrintTo(const ButtonCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScaleImportButtonTest : public testing::TestWithParam<ButtonCase>
{};

TEST_P(ScaleImportButtonTest, TheButtonNeedsAValidatedAccountAndLeanMassShown)
{
    EXPECT_EQ(OVScaleImportButtonRule::isShown(GetParam().validated, GetParam().leanMass), GetParam().shown);
}

// The value has to be exactly 1: a missing setting, 0 and 2 all hide the button, even with lean
// mass shown.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleImportButtonTest,
                         testing::Values(ButtonCase{"ValidatedWithLeanMass", 1, true, true},
                                         ButtonCase{"ValidatedWithoutLeanMass", 1, false, false},
                                         ButtonCase{"NoSettingWithLeanMass", std::nullopt, true, false},
                                         ButtonCase{"NotValidatedWithLeanMass", 0, true, false},
                                         ButtonCase{"OtherValueWithLeanMass", 2, true, false}),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

} // namespace
