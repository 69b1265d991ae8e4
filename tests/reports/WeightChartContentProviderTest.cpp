/*
 * Checks the energy and weight charts over a week, four weeks and a year: their points, goal
 * lines, axis ticks and titles. The tests put meals and weighings into the fixture's journal, save
 * them and ask the provider for a data set around one fixed date. Points are numbered from 1 by
 * day, week or month of the period. When there is a goal line it comes first in the data set, so
 * the measured values are the last series.
 */
#include "LineChartJournalFixture.h"
#include "SeriesValues.h"

#include "platform/store/Predicate.h"
#include "reports/OVDeduzovoAnalyzer.h"
#include "reports/OVLineChartPeriods.h"
#include "reports/OVWeightChartContentProvider.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

using testing::FloatNear;
using testing::Pointwise;

const QStringList weight{QStringLiteral("weight")};

class WeightChartContentProviderTest : public LineChartJournalFixture
{
protected:
    // Wednesday 12 June 2024, in the week from Monday 10 to Sunday 16 June.
    static QDateTime selectedDate() { return at("2024-06-12 10:00"); }

    OVWeightChartContentProvider m_provider;
};

// Without entries the two charts differ: energy has a point of 0 for each day, weight has no
// points at all. The energy goal is always drawn here, the weight goal only once one is set.
TEST_F(WeightChartContentProviderTest, AnEmptyJournalGivesTheGoalLineZeroEnergyAndTheLeastTicks)
{
    const std::shared_ptr<OVChartDataSet> energy = m_provider.dataSetForConsumedDeduzovo(0, selectedDate());
    ASSERT_EQ(energy->dataSeries().size(), 2);
    EXPECT_EQ(xValues(energy->dataSeries().at(0)), (QList<float>{1, 7})) << "the goal line first";
    EXPECT_EQ(yValues(energy->dataSeries().at(0)), (QList<float>{2000, 2000}));
    EXPECT_EQ(yValues(energy->dataSeries().at(1)), (QList<float>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tickValues(energy->yScaleValues()), (QList<float>{0, 750, 1500, 2250, 3000}));

    const std::shared_ptr<OVChartDataSet> weights = m_provider.dataSetForWeight(0, selectedDate(), weight);
    ASSERT_EQ(weights->dataSeries().size(), 1) << "no goal line without a goal";
    EXPECT_TRUE(weights->dataSeries().at(0).values().isEmpty());
    // The default range is 65 to 72 kg, and the ticks run on to one above its upper end.
    EXPECT_EQ(tickValues(weights->yScaleValues()), (QList<float>{65, 66, 67, 68, 69, 70, 71, 72, 73}));
}

struct PeriodCase
{
    const char* name;
    // 0 is the week, 1 the four weeks and 2 the year.
    int period;
    OVLineChartPeriods::Titles titles;
    QList<float> energy;
    QList<float> weightX;
    QList<float> weightY;
    friend void PrintTo(const PeriodCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class WeightChartPeriodTest : public WeightChartContentProviderTest, public testing::WithParamInterface<PeriodCase>
{
protected:
    // The entries sit on the edges of the periods: the last day of May, and the Monday and Sunday
    // of the selected week. Two meals and two weighings on 10 June show how several entries of one
    // day are combined.
    void SetUp() override
    {
        WeightChartContentProviderTest::SetUp();
        eat("2024-05-31", 2000); // the last day of May, in the week from 27 May to 2 June
        eat("2024-06-10", 1800);
        eat("2024-06-10", 400);
        eat("2024-06-12", 1500);
        eat("2024-06-16", 300); // the last day of the selected week
        weigh("2024-05-31", 0, 66);
        weigh("2024-06-10", 0, 70);
        weigh("2024-06-10", 1, 71);
        weigh("2024-06-16", 0, 68);
        save();
    }
};

TEST_P(WeightChartPeriodTest, EachPartHasItsEnergyAndItsAverageWeight)
{
    const PeriodCase& expected = GetParam();
    const std::shared_ptr<OVChartDataSet> energy =
        m_provider.dataSetForConsumedDeduzovo(expected.period, selectedDate());
    ASSERT_EQ(energy->dataSeries().size(), 2);
    // The goal line needs just two points, from the first part of the period to the last.
    EXPECT_EQ(xValues(energy->dataSeries().at(0)), (QList<float>{1, float(expected.energy.size())}));
    EXPECT_THAT(yValues(energy->dataSeries().at(1)), Pointwise(FloatNear(0.01f), expected.energy));
    EXPECT_EQ(energy->xScaleValues().size(), expected.energy.size());
    // title() takes no period and speaks for the data set asked for last, so it is checked again
    // after the weight chart.
    EXPECT_EQ(m_provider.title(), expected.titles.title);
    EXPECT_EQ(m_provider.subtitle(), expected.titles.subtitle);

    const std::shared_ptr<OVChartDataSet> weights =
        m_provider.dataSetForWeight(expected.period, selectedDate(), weight);
    ASSERT_EQ(weights->dataSeries().size(), 1);
    EXPECT_EQ(xValues(weights->dataSeries().at(0)), expected.weightX);
    EXPECT_THAT(yValues(weights->dataSeries().at(0)), Pointwise(FloatNear(0.01f), expected.weightY));
    EXPECT_EQ(m_provider.title(), expected.titles.title);
}

// Energy is summed per day and averaged over the days with entries: the last week has 1800 + 400 =
// 2200, 1500 and 300, which makes 4000 / 3. Weight is averaged over the weighings themselves, so
// June gives (70 + 71 + 68) / 3 = 209 / 3 and not the mean of the daily averages. Parts without a
// weighing have no point, which is why weightX skips numbers, whereas their energy is 0.
INSTANTIATE_TEST_SUITE_P(
    Periods, WeightChartPeriodTest,
    testing::Values(
        // Every day counts, its last one too.
        PeriodCase{"Week",
                   0,
                   {"Week", "Mon 10 Jun 2024 - Sun 16 Jun 2024"},
                   {2200, 0, 1500, 0, 0, 0, 300},
                   {1, 7},
                   {70.5, 68}},
        // The weights of each week leave its Sunday out; its energy does not.
        PeriodCase{"FourWeeks",
                   1,
                   {"4 Weeks", "Mon 20 May 2024 - Sun 16 Jun 2024"},
                   {0, 2000, 0, 4000.0f / 3},
                   {2, 4},
                   {66, 70.5}},
        // 31 May counts for the energy of May but not for its weight.
        PeriodCase{"Year", 2, {"Year", "2024"}, {0, 0, 0, 0, 2000, 4000.0f / 3, 0, 0, 0, 0, 0, 0}, {6}, {209.0f / 3}}),
    [](const testing::TestParamInfo<PeriodCase>& info) { return info.param.name; });

struct WeightTicksCase
{
    const char* name;
    QList<float> dailyWeights; // from Monday on
    // In kilograms, like the weights, also when the chart shows pounds.
    std::optional<double> goal;
    bool pounds;
    QList<float> points;
    QList<float> ticks;
    friend void PrintTo(const WeightTicksCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class WeightChartTicksTest : public WeightChartContentProviderTest, public testing::WithParamInterface<WeightTicksCase>
{};

// Whole numbers from first to last, both included.
QList<float> ticksFrom(int first, int last)
{
    QList<float> ticks;
    for (int value = first; value <= last; ++value)
        ticks.append(float(value));
    return ticks;
}

// The lowest and highest of the default range, the weights and the goal set the ends of the axis;
// the range never shrinks below the default.
TEST_P(WeightChartTicksTest, TicksRunEveryUnitOverTheDefaultRangeTheWeightsAndTheGoal)
{
    const WeightTicksCase& testCase = GetParam();
    static const char* const days[] = {"2024-06-10", "2024-06-11", "2024-06-12", "2024-06-13"};
    // The days array has four entries, so a case may list at most four weights.
    for (qsizetype k = 0; k < testCase.dailyWeights.size(); ++k)
        weigh(days[k], 0, testCase.dailyWeights.at(k));
    setWeightGoal(testCase.goal);
    showPounds(testCase.pounds);
    save();

    const std::shared_ptr<OVChartDataSet> weights = m_provider.dataSetForWeight(0, selectedDate(), weight);

    // The last series holds the weights whether or not a goal line stands before it.
    EXPECT_THAT(yValues(weights->dataSeries().constLast()), Pointwise(FloatNear(0.01f), testCase.points));
    EXPECT_EQ(tickValues(weights->yScaleValues()), testCase.ticks);
}

// The top tick is the whole part of the highest value plus one: 80 gives 81, and 72.4 gives 73
// because 74 would exceed 73.4. In pounds the goal of 80 kg is 176.37, so the ticks end at 177,
// and they start at 143 for the 143.3 of the default range. A goal of 0 counts as no goal;
// otherwise the ticks would have to reach down to it.
INSTANTIATE_TEST_SUITE_P(
    Weights, WeightChartTicksTest,
    testing::Values(
        WeightTicksCase{"WithinTheDefaultRange", {66, 68, 70}, {}, false, {66, 68, 70}, ticksFrom(65, 73)},
        WeightTicksCase{"AboveTheDefaultRange", {80}, {}, false, {80}, ticksFrom(65, 81)},
        WeightTicksCase{
            "TheLastTickNotAboveOneMoreThanTheHighest", {70.2f, 72.4f}, {}, false, {70.2f, 72.4f}, ticksFrom(65, 73)},
        WeightTicksCase{"AGoalBelowTheDefaultRange", {70}, 60, false, {70}, ticksFrom(60, 73)},
        WeightTicksCase{"AGoalOfZeroDrawsNoLine", {70}, 0, false, {70}, ticksFrom(65, 73)},
        // 65 and 72 kg are 143.3 and 158.7 lb.
        WeightTicksCase{"InPounds", {70}, 80, true, {154.32f}, ticksFrom(143, 177)}),
    [](const testing::TestParamInfo<WeightTicksCase>& info) { return info.param.name; });

// The line does not depend on weighings: the journal is empty, and it still spans the twelve
// months of the year.
TEST_F(WeightChartContentProviderTest, TheGoalLineStandsAtTheWeightGoal)
{
    setWeightGoal(75);
    const std::shared_ptr<OVChartDataSet> weights = m_provider.dataSetForWeight(2, selectedDate(), weight);
    ASSERT_EQ(weights->dataSeries().size(), 2);
    EXPECT_EQ(xValues(weights->dataSeries().at(0)), (QList<float>{1, 12}));
    EXPECT_EQ(yValues(weights->dataSeries().at(0)), (QList<float>{75, 75}));
}

TEST_F(WeightChartContentProviderTest, TheAveragedWeightsGoToTheLogAtDebugLevelOnly)
{
    weigh("2024-06-10", 0, 70);
    weigh("2024-06-10", 1, 71);
    save();
    const LogCapture log;

    const std::optional<float> average = OVWeightChartContentProvider::weightAverageForPredicate(
        OVDeduzovoAnalyzer::dayFilter(at("2024-06-10 10:00"), user()), QStringLiteral("weight"));
    // A day without weighings returns std::nullopt, although the log shows an average of 0 for it.
    // Callers can thus tell a missing weight from a real value.
    const std::optional<float> none = OVWeightChartContentProvider::weightAverageForPredicate(
        OVDeduzovoAnalyzer::dayFilter(at("2024-06-11 10:00"), user()), QStringLiteral("weight"));

    EXPECT_EQ(average, 70.5f);
    EXPECT_EQ(none, std::nullopt);
    // Each call logs two lines, the weighings it found with day and sequence number, then the
    // average: (70 + 71) / 2 = 70.5.
    EXPECT_EQ(log.lines(),
              (QStringList{"(2024-06-10 0: 70, 2024-06-10 1: 71)", "avg: 70.500000", "()", "avg: 0.000000"}));
    // Body weights are personal data, so no line may be logged above debug level.
    for (const LogCapture::Entry& entry : log.entries())
        EXPECT_EQ(entry.level, QtDebugMsg) << entry.line.toStdString();
}

} // namespace
