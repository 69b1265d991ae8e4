/*
 * Checks the eaten, burned and net energy series of the line chart for a week, four weeks and a
 * year. A provider returns its own series and, as a side effect, may add a goal line to the data
 * set it is given, so the tests look at both. Weekly charts show daily sums, while the four-week
 * chart averages over the days that have entries. The last tests cover the gradient whose middle
 * stop marks the goal's height.
 */
#include "LineChartJournalFixture.h"
#include "SeriesValues.h"

#include "reports/OVBurnedDeduzovoDataSeriesProvider.h"
#include "reports/OVConsumedDeduzovoDataSeriesProvider.h"
#include "reports/OVLineChartContentProvider.h"
#include "reports/OVNetDeduzovoDataSeriesProvider.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Keeps only the positions, so a comparison of stops ignores their colours.
QList<qreal> stopLocations(const QGradientStops& stops)
{
    QList<qreal> locations;
    for (const QGradientStop& stop : stops)
        locations.append(stop.first);
    return locations;
}

class CalorieSeriesTest : public LineChartJournalFixture
{
protected:
    // The series of the selected date's period on a data set with the period's x ticks, as the energy chart
    // builds it.
    OVChartDataSeries seriesOf(OVChartDataSeriesProvider& provider, int mode, const char* selectedDate)
    {
        // The data set is kept in a member because the provider may add the goal line to it. Each
        // call replaces it, so later checks see only the most recent one.
        m_dataSet = OVLineChartContentProvider::createDataSetWithSelectedMode(mode);
        return provider.dataSeriesForIndex(mode, at(selectedDate), *m_dataSet);
    }

    std::shared_ptr<OVChartDataSet> m_dataSet;
};

// 10 June 2024 is a Monday, so the selected Thursday belongs to the week of 10 to 16 June. The two
// meals on the first day add up to 1800, and food on the 17th must not appear.
TEST_F(CalorieSeriesTest, WeekHasAPointADayAndTheGoalLineAcrossIt)
{
    eat("2024-06-10", 1000);
    eat("2024-06-10", 800);
    eat("2024-06-17", 500); // the next week
    save();
    OVConsumedDeduzovoDataSeriesProvider provider;
    const OVChartDataSeries series = seriesOf(provider, 0, "2024-06-13 10:00");

    EXPECT_EQ(xValues(series), (QList<float>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(yValues(series), (QList<float>{1800, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(provider.chartDates().size(), 7);
    // The dates keep the selected time of day, 10:00, and do not fall back to midnight.
    EXPECT_EQ(provider.chartDates().constFirst(), at("2024-06-10 10:00"));
    EXPECT_EQ(provider.chartDates().constLast(), at("2024-06-16 10:00"));
    EXPECT_TRUE(series.drawSeriesGradient());
    EXPECT_TRUE(series.showValuesHighlighting());
    EXPECT_TRUE(series.showValuePointers());
    ASSERT_EQ(m_dataSet->dataSeries().size(), 1) << "the goal line";
    const OVChartDataSeries& goal = m_dataSet->dataSeries().constFirst();
    // The goal line needs only two points, at the first and last x tick.
    EXPECT_EQ(xValues(goal), (QList<float>{1, 7}));
    EXPECT_EQ(yValues(goal), (QList<float>{2000, 2000}));
    EXPECT_TRUE(goal.showOnlyEndValue());
    EXPECT_EQ(goal.seriesColor(), QColor(Qt::red));
}

// The period is the selected week and the three before it, from 20 May to 16 June. The last week
// gives (2500 + 1500 + 2000) / 3 = 2000, not a seventh of the sum, and weeks without food give 0.
// Each point is dated on its week's Sunday.
TEST_F(CalorieSeriesTest, FourWeeksDivideByTheDaysWithFoodAndKeepTheLastDayOfEachWeek)
{
    eat("2024-05-20", 1000); // three weeks ago
    eat("2024-06-10", 2500);
    eat("2024-06-11", 1500);
    eat("2024-06-16", 2000);
    save();
    OVConsumedDeduzovoDataSeriesProvider provider;
    const OVChartDataSeries series = seriesOf(provider, 1, "2024-06-13 10:00");

    EXPECT_EQ(yValues(series), (QList<float>{1000, 0, 0, 2000}));
    EXPECT_EQ(provider.chartDates(), (QList<QDateTime>{at("2024-05-26 10:00"), at("2024-06-02 10:00"),
                                                       at("2024-06-09 10:00"), at("2024-06-16 10:00")}));
}

// The meals lie on the last day of January and the first of December to test the month edges, and
// 1 January 2025 tests the end of the year. The selected day in June only picks the year.
TEST_F(CalorieSeriesTest, YearHasAPointAMonthDatedOnItsFirstDay)
{
    eat("2024-01-31", 1200);
    eat("2024-12-01", 2400);
    eat("2025-01-01", 3000); // the next year
    save();
    OVConsumedDeduzovoDataSeriesProvider provider;
    const OVChartDataSeries series = seriesOf(provider, 2, "2024-06-13 10:00");

    EXPECT_EQ(yValues(series), (QList<float>{1200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2400}));
    ASSERT_EQ(provider.chartDates().size(), 12);
    EXPECT_EQ(provider.chartDates().at(0).date(), QDate(2024, 1, 1));
    EXPECT_EQ(provider.chartDates().at(11).date(), QDate(2024, 12, 1));
    EXPECT_EQ(yValues(m_dataSet->dataSeries().constFirst()), (QList<float>{2000, 2000}));
    EXPECT_EQ(xValues(m_dataSet->dataSeries().constFirst()), (QList<float>{1, 12}));
}

// 12 June has food but no activity. In the week it is simply a 0, but over four weeks it still
// counts as a day, so the average is (300 + 400) / 3.
TEST_F(CalorieSeriesTest, BurnedEnergyCountsDaysWithAnActivityOrFood)
{
    beActive("2024-06-10", 300);
    beActive("2024-06-11", 400);
    eat("2024-06-12", 1000);
    save();
    OVBurnedDeduzovoDataSeriesProvider provider;

    EXPECT_EQ(yValues(seriesOf(provider, 0, "2024-06-13 10:00")), (QList<float>{300, 400, 0, 0, 0, 0, 0}));
    EXPECT_EQ(yValues(seriesOf(provider, 1, "2024-06-13 10:00")), (QList<float>{0, 0, 0, 700.0f / 3}));
    // This looks at the data set of the four-week call, which replaced the week's.
    EXPECT_TRUE(m_dataSet->dataSeries().isEmpty()) << "no goal line";
}

// The days give 2000 - 500 = 1500 and 200 - 500 = -300, so a net value may be negative. The
// gradient style therefore differs from a plain area, as it starts from zero where the chart has
// one.
TEST_F(CalorieSeriesTest, NetEnergyIsEatenLessBurnedClosedAtZeroWithTheGoalLine)
{
    eat("2024-06-10", 2000);
    beActive("2024-06-10", 500);
    eat("2024-06-11", 200);
    beActive("2024-06-11", 500);
    save();
    OVNetDeduzovoDataSeriesProvider provider;
    const OVChartDataSeries series = seriesOf(provider, 0, "2024-06-13 10:00");

    EXPECT_EQ(yValues(series), (QList<float>{1500, -300, 0, 0, 0, 0, 0}));
    EXPECT_EQ(series.gradientDrawingStyle(), GradientDrawingStyleFromZeroIfExists);
    EXPECT_EQ(provider.chartDates().size(), 7);
    EXPECT_EQ(provider.chartDates().constFirst(), at("2024-06-10 10:00"));
    ASSERT_EQ(m_dataSet->dataSeries().size(), 1) << "the goal line alone; the burned series is not added";
    EXPECT_EQ(yValues(m_dataSet->dataSeries().constFirst()), (QList<float>{2000, 2000}));
}

// Mode 3 is none of the three periods tested above. The series and its dates stay empty, and the
// gradient has just its two end stops.
TEST_F(CalorieSeriesTest, OtherPeriodHasNoPointsButStillTheGoalLine)
{
    eat("2024-06-10", 2000);
    save();
    OVConsumedDeduzovoDataSeriesProvider provider;
    const OVChartDataSeries series = seriesOf(provider, 3, "2024-06-13 10:00");

    EXPECT_TRUE(series.values().isEmpty());
    EXPECT_TRUE(provider.chartDates().isEmpty());
    EXPECT_EQ(m_dataSet->dataSeries().size(), 1);
    EXPECT_EQ(stopLocations(series.gradient()), (QList<qreal>{0, 1}));
}

// Stop positions count from the top of the area, so the goal lies at 1 - 2000/2500 = 0.2. The stop
// at 0 is the translucent red used above the goal.
TEST_F(CalorieSeriesTest, AreaTurnsRedAboveTheGoal)
{
    eat("2024-06-10", 2500);
    eat("2024-06-11", 1500);
    save();
    OVConsumedDeduzovoDataSeriesProvider provider;
    const QGradientStops stops = seriesOf(provider, 0, "2024-06-13 10:00").gradient();

    ASSERT_EQ(stopLocations(stops).size(), 3);
    EXPECT_NEAR(stops.at(1).first, 0.2, 1e-6) << "the goal's height: 2000 of 2500";
    EXPECT_EQ(stops.at(0).second, QColor::fromRgbF(1, 0, 0, 0.43));
}

// A missing goal still yields three stops, with the middle one beyond 1. That differs from a goal
// at or above the highest point, where the middle stop is left out.
TEST_F(CalorieSeriesTest, WithoutAGoalNoLineIsAdded)
{
    setEnergyGoal(std::nullopt);
    eat("2024-06-10", 1500);
    save();
    OVConsumedDeduzovoDataSeriesProvider provider;
    const QGradientStops stops = seriesOf(provider, 0, "2024-06-13 10:00").gradient();

    EXPECT_TRUE(m_dataSet->dataSeries().isEmpty());
    ASSERT_EQ(stops.size(), 3);
    EXPECT_GT(stops.at(1).first, 1) << "below the area, where the drawing clamps it";
}

struct GoalShareCase
{
    const char* name;
    // The goal divided by the highest point of the series: 0.75 puts the stop at 1 - 0.75 = 0.25.
    float goalShare;
    QList<qreal> locations;
    friend void PrintTo(const GoalShareCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class GoalShareGradientTest : public testing::TestWithParam<GoalShareCase>
{};

TEST_P(GoalShareGradientTest, PlacesTheGoalsStopAtItsHeight)
{
    const QGradientStops stops = OVConsumedDeduzovoDataSeriesProvider::gradientForGoalShare(GetParam().goalShare);
    // Exact comparison works here because 0.75 and 0.25 have exact binary values.
    EXPECT_EQ(stopLocations(stops), GetParam().locations);
}

// A middle stop appears only when the goal is below the highest point. Without energy the division
// yields NaN (0/0) or infinity (goal/0), and both must end with the two outer stops. NaN fails
// every ordered comparison, so a changed condition in the gradient code has to keep sending it
// there.
INSTANTIATE_TEST_SUITE_P(Shares, GoalShareGradientTest,
                         testing::Values(GoalShareCase{"GoalBelowTheHighestPoint", 0.75f, {0, 0.25, 1}},
                                         GoalShareCase{"GoalAtTheHighestPoint", 1, {0, 1}},
                                         GoalShareCase{"GoalAboveTheHighestPoint", 1.5f, {0, 1}},
                                         GoalShareCase{"NoGoalAndNoEnergy", std::nanf(""), {0, 1}},
                                         GoalShareCase{
                                             "GoalWithoutEnergy", std::numeric_limits<float>::infinity(), {0, 1}}),
                         [](const testing::TestParamInfo<GoalShareCase>& info) { return info.param.name; });

} // namespace
