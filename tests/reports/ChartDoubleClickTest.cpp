/*
 * Checks which date a double click on a chart callout selects. A list of flags becomes a row of
 * callout paths, a point is aimed at one of them, and dateIndexAtPoint must return the matching
 * date index or nothing. Under Modulo the callout's index wraps around the number of dates; under
 * Direct it is the date index itself and must lie below that number.
 */
#include "reports/OVChartDoubleClick.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Callouts 10 wide along a row, at x = 20 * i; an empty slot is an empty marker.
QList<QPainterPath> callouts(const QList<bool>& filled)
{
    QList<QPainterPath> paths;
    for (qsizetype i = 0; i < filled.size(); ++i) {
        QPainterPath path;
        if (filled[i])
            path.addRect(QRectF(20.0 * i, 0, 10, 10));
        // An empty slot still takes a place in the list, so later callouts keep their index.
        paths.append(path);
    }
    return paths;
}

QPointF insideCallout(qsizetype i)
{
    return QPointF(20.0 * i + 5, 5);
}

struct ClickCase
{
    const char* name;
    QList<bool> filled;
    QPointF point;
    qsizetype numberOfDates;
    OVChartDoubleClick::Rule rule;
    std::optional<qsizetype> dateIndex;
};

void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChartDoubleClickTest : public testing::TestWithParam<ClickCase>
{};

TEST_P(ChartDoubleClickTest, ACalloutOpensTheDateOfItsPeriod)
{
    const ClickCase& c = GetParam();
    EXPECT_EQ(OVChartDoubleClick::dateIndexAtPoint(callouts(c.filled), c.point, c.numberOfDates, c.rule), c.dateIndex);
}

using Rule = OVChartDoubleClick::Rule;
const QList<bool> twoWeeks(14, true);

// Callout 9 of two series of 7 days gives 9 % 7 = 2, and with empty markers counted callout 3 of 2
// dates gives 3 % 2 = 1. Point x = 15 lies in the gap between 10 and 20.
INSTANTIATE_TEST_SUITE_P(
    Callouts, ChartDoubleClickTest,
    testing::Values(
        ClickCase{"SecondSeriesWrapsToItsDay", twoWeeks, insideCallout(9), 7, Rule::Modulo, 2},
        ClickCase{"FirstSeriesIsItsDay", twoWeeks, insideCallout(4), 7, Rule::Modulo, 4},
        ClickCase{"NoDatesSelectNothing", twoWeeks, insideCallout(3), 0, Rule::Modulo, std::nullopt},
        ClickCase{"OutsideEveryCallout", twoWeeks, QPointF(15, 5), 7, Rule::Modulo, std::nullopt},
        ClickCase{"EmptyMarkersCountButAreNotHit", {false, true, false, true}, insideCallout(3), 2, Rule::Modulo, 1},
        ClickCase{"WeightCalloutIsItsDate", {true, true}, insideCallout(1), 2, Rule::Direct, 1},
        ClickCase{"WeightCalloutBeyondTheDates", {true, true, true}, insideCallout(2), 2, Rule::Direct, std::nullopt}),
    [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST(ChartDoubleClickOverlapTest, OverlappingCalloutsOpenOnlyTheFirst)
{
    QPainterPath first;
    first.addRect(QRectF(0, 0, 10, 10));
    QPainterPath second;
    second.addRect(QRectF(5, 0, 10, 10));
    // x = 7 lies in both rectangles, 0 to 10 and 5 to 15; the earlier path wins.
    EXPECT_EQ(OVChartDoubleClick::dateIndexAtPoint({first, second}, QPointF(7, 5), 7, Rule::Modulo), 0);
}

} // namespace
