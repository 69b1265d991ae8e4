/*
 * Checks the line charts of calories and weight from the journal entries to the finished data set:
 * the points, the goal line, the normal weight band, the axis ticks and the dates behind the
 * points. The tick rules are tested first with fixed numbers and no store. The later tests add
 * entries through the journal fixture, save them, set a selected date on a content provider and
 * ask it for the data set of a mode. Modes 0, 1 and 2 are the week, four weeks and the year. The
 * provider's chart dates are read after the data set has been made, since making it fills them.
 */
#include "LineChartJournalFixture.h"
#include "SeriesValues.h"

#include "model/OVUser.h"
#include "reports/OVBurnedDeduzovoDataSeriesProvider.h"
#include "reports/OVConsumedDeduzovoContentProvider.h"
#include "reports/OVConsumedDeduzovoDataSeriesProvider.h"
#include "reports/OVNetDeduzovoDataSeriesProvider.h"
#include "reports/OVWeightContentProvider.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

QStringList tickNames(const QList<OVScaleMapper>& ticks)
{
    QStringList names;
    for (const OVScaleMapper& tick : ticks)
        names.append(tick.valueName());
    return names;
}

// The x values count from 1, as on the charts' own axes, so the first value sits on the first
// tick.
OVChartDataSeries seriesOf(const QList<float>& values)
{
    OVChartDataSeries series;
    for (qsizetype k = 0; k < values.size(); ++k)
        series.addPoint(OVChartPoint::pointWithX(float(k + 1), values.at(k)));
    return series;
}

// A series of fixed values, as a calorie series provider would make it.
class FixedSeriesProvider : public OVChartDataSeriesProvider
{
public:
    explicit FixedSeriesProvider(QList<float> values)
        : m_values(std::move(values))
    {}

    // Ignores the index and the data set. It sets one date per value, starting at the selected
    // date, so a test can tell from the number of dates which provider they came from.
    OVChartDataSeries dataSeriesForIndex(int, const QDateTime& selectedDate, OVChartDataSet&) override
    {
        QList<QDateTime> dates;
        for (qsizetype k = 0; k < m_values.size(); ++k)
            dates.append(selectedDate.addDays(k));
        setChartDates(dates);
        return seriesOf(m_values);
    }

private:
    QList<float> m_values;
};

struct EnergyTicksCase
{
    const char* name;
    // One inner list for each series provider, in the order in which they are handed to the
    // content provider.
    QList<QList<float>> series;
    QList<float> ticks;
    friend void PrintTo(const EnergyTicksCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class EnergyTicksTest : public testing::TestWithParam<EnergyTicksCase>
{};

TEST_P(EnergyTicksTest, StepBy500FromZeroOrBelowToAtLeast2500)
{
    OVConsumedDeduzovoContentProvider provider;
    OVConsumedDeduzovoContentProvider::SeriesProviders seriesProviders;
    for (const QList<float>& values : GetParam().series)
        seriesProviders.append(std::make_shared<FixedSeriesProvider>(values));
    // Both the providers and the date are set before the data set is asked for, as it is made from
    // them.
    provider.setDataSeriesProviders(seriesProviders);
    provider.setSelectedDate(QDateTime(QDate(2024, 6, 10), QTime(10, 0)));

    const std::shared_ptr<OVChartDataSet> dataSet = provider.dataSetForMode(0);

    EXPECT_EQ(tickValues(dataSet->yScaleValues()), GetParam().ticks);
    EXPECT_EQ(dataSet->dataSeries().size(), GetParam().series.size());
    // value(0) gives an empty list when there are no series, so the NoSeries case expects no
    // dates.
    EXPECT_EQ(provider.chartDates().size(), GetParam().series.value(0).size()) << "the first provider's dates";
}

// The axis covers at least 0 to 2500 and widens in steps of 500. A lowest value of -300 starts it
// at -500, -700 starts it at -1000, and a highest value of 3100 ends it at 3500. The fraction of
// the minimum is dropped first, so -500.4 starts at -500 and not at -1000. An infinite value gives
// no ticks at all.
INSTANTIATE_TEST_SUITE_P(
    Values, EnergyTicksTest,
    testing::Values(EnergyTicksCase{"WithinTheDefaultRange", {{1800, 2200}}, {0, 500, 1000, 1500, 2000, 2500}},
                    EnergyTicksCase{"NegativeNetEnergy", {{1800}, {-300}}, {-500, 0, 500, 1000, 1500, 2000, 2500}},
                    EnergyTicksCase{"AboveTheDefaultRange", {{3100}}, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500}},
                    EnergyTicksCase{
                        "MinimumWhoseWholePartIsAMultipleOf500", {{-500.4f}}, {-500, 0, 500, 1000, 1500, 2000, 2500}},
                    EnergyTicksCase{"BelowMinus500", {{-700}}, {-1000, -500, 0, 500, 1000, 1500, 2000, 2500}},
                    EnergyTicksCase{"NoSeries", {}, {0, 500, 1000, 1500, 2000, 2500}},
                    EnergyTicksCase{"ValueNotFinite", {{-std::numeric_limits<float>::infinity()}}, {}}),
    [](const testing::TestParamInfo<EnergyTicksCase>& info) { return info.param.name; });

using LastTick = OVLineChartContentProvider::LastTick;

struct YScaleCase
{
    const char* name;
    float minValue;
    float maxValue;
    float step;
    QList<float> ticks;
    // Has a default, so only the cases that end at or below the maximum need to name it.
    LastTick lastTick = LastTick::AtOrAboveMaximum;
    friend void PrintTo(const YScaleCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class YScaleTest : public testing::TestWithParam<YScaleCase>
{};

TEST_P(YScaleTest, EndsAtTheFirstTickAtOrAboveTheMaximumOrAtTheLastNotAboveIt)
{
    OVChartDataSet dataSet;
    // The scale is set on an empty data set, so the ticks depend on the four arguments alone.
    OVLineChartContentProvider::setYScaleForDataSet(dataSet, GetParam().minValue, GetParam().maxValue, GetParam().step,
                                                    GetParam().lastTick);
    EXPECT_EQ(tickValues(dataSet.yScaleValues()), GetParam().ticks);
}

constexpr float infinity = std::numeric_limits<float>::infinity();

// The first tick is the minimum cut toward zero: -12.7 gives -12, then steps of 10 run up to 28,
// the first tick not below 20. A step under 1, zero or negative counts as 1. Limits that are
// infinite or not a number give no ticks. At 1e20 a float can't hold the difference that adding 1
// makes, so the ticks must stop after the first instead of repeating without end.
INSTANTIATE_TEST_SUITE_P(Ranges, YScaleTest,
                         testing::Values(YScaleCase{"MinimumTruncatedTowardZero", -12.7f, 20, 10, {-12, -2, 8, 18, 28}},
                                         YScaleCase{"MaximumOnATick", 0, 100, 25, {0, 25, 50, 75, 100}},
                                         YScaleCase{"ZeroRange", 0, 0, 10, {0}},
                                         YScaleCase{"StepBelowOneCountsAsOne", 0, 2, 0.5f, {0, 1, 2}},
                                         YScaleCase{"NoStep", 0, 2, 0, {0, 1, 2}},
                                         YScaleCase{"NegativeStep", 0, 1, -5, {0, 1}},
                                         YScaleCase{"InfiniteMaximum", 0, infinity, 500, {}},
                                         YScaleCase{"MaximumNotANumber", 0, std::nanf(""), 500, {}},
                                         YScaleCase{"InfiniteMinimum", -infinity, 0, 500, {}},
                                         YScaleCase{"TooFarFromZeroToGrowByAStep", 1e20f, 2e20f, 1, {1e20f}}),
                         [](const testing::TestParamInfo<YScaleCase>& info) { return info.param.name; });

constexpr LastTick notAbove = LastTick::AtOrBelowMaximum;

// Here the last tick may not pass the maximum: with steps of 750 up to 3100 the axis ends at 3000,
// since 3750 would be too high. When the minimum of 5 is already above the maximum of 4, not even
// the first tick fits and the list is empty.
INSTANTIATE_TEST_SUITE_P(
    NotAboveTheMaximum, YScaleTest,
    testing::Values(YScaleCase{"MaximumBetweenTicks", 0, 3100, 750, {0, 750, 1500, 2250, 3000}, notAbove},
                    YScaleCase{"MaximumOnATick", -1.5f, 3, 1, {-1, 0, 1, 2, 3}, notAbove},
                    YScaleCase{"MaximumBelowTheMinimum", 5, 4, 1, {}, notAbove}),
    [](const testing::TestParamInfo<YScaleCase>& info) { return info.param.name; });

TEST(LineChartXTicksTest, NameEachPartOfThePeriod)
{
    // This test has no fixture to set the locale, so it sets US English itself while the three
    // data sets are made and puts the C locale back afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList week = tickNames(OVLineChartContentProvider::createDataSetWithSelectedMode(0)->xScaleValues());
    const auto fourWeeks = OVLineChartContentProvider::createDataSetWithSelectedMode(1)->xScaleValues();
    const auto year = OVLineChartContentProvider::createDataSetWithSelectedMode(2)->xScaleValues();
    QLocale::setDefault(QLocale::c());

    // Only the number of days is checked, because the first weekday isn't fixed here. The names
    // are checked under the fixture, where the week starts on Monday.
    EXPECT_EQ(week.size(), 7);
    EXPECT_EQ(tickNames(fourWeeks), (QStringList{"3 Weeks Ago", "2 Weeks Ago", "Last Week", "Current Week"}));
    EXPECT_EQ(tickValues(fourWeeks), (QList<float>{1, 2, 3, 4}));
    EXPECT_EQ(tickNames(year).constFirst(), "Jan");
    EXPECT_EQ(tickValues(year).constLast(), 12);
    // 3 is past the last mode and gives a data set without x ticks.
    EXPECT_TRUE(OVLineChartContentProvider::createDataSetWithSelectedMode(3)->xScaleValues().isEmpty());
}

class LineChartContentProviderTest : public LineChartJournalFixture
{
protected:
    // The selected date is a Thursday, so the week in mode 0 runs from Monday 10 to Sunday 16
    // June. The date must be set before the data set is made.
    std::shared_ptr<OVChartDataSet> weightDataSet(int mode)
    {
        m_weightProvider.setSelectedDate(at("2024-06-13 10:00"));
        return m_weightProvider.dataSetForMode(mode);
    }

    OVWeightContentProvider m_weightProvider;
};

TEST_F(LineChartContentProviderTest, WeekStartsAtTheCalendarsFirstWeekday)
{
    const QStringList names = tickNames(OVLineChartContentProvider::createDataSetWithSelectedMode(0)->xScaleValues());
    EXPECT_EQ(names, (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
}

// Net is eaten less burned: 2000 - 500 = 1500 on Monday and 200 - 500 = -300 on Tuesday. Days
// without entries count as 0 in both series. The -300 pulls the axis down to -500, while the goal
// of 2000 stays within the default top of 2500.
TEST_F(LineChartContentProviderTest, EnergyChartHoldsTheChosenSeriesTheGoalLineAndTheirTicks)
{
    eat("2024-06-10", 2000);
    beActive("2024-06-10", 500);
    eat("2024-06-11", 200);
    beActive("2024-06-11", 500);
    save();
    OVConsumedDeduzovoContentProvider provider;
    provider.setSelectedDate(at("2024-06-13 10:00"));
    provider.setDataSeriesProviders(
        {std::make_shared<OVNetDeduzovoDataSeriesProvider>(), std::make_shared<OVBurnedDeduzovoDataSeriesProvider>()});

    const std::shared_ptr<OVChartDataSet> dataSet = provider.dataSetForMode(0);

    ASSERT_EQ(dataSet->dataSeries().size(), 3);
    // The goal line has just two points, both at the user's goal. The chosen series follow it in
    // the order in which their providers were given.
    EXPECT_EQ(yValues(dataSet->dataSeries().at(0)), (QList<float>{2000, 2000})) << "the goal line first";
    EXPECT_EQ(yValues(dataSet->dataSeries().at(1)), (QList<float>{1500, -300, 0, 0, 0, 0, 0}));
    EXPECT_EQ(yValues(dataSet->dataSeries().at(2)), (QList<float>{500, 500, 0, 0, 0, 0, 0}));
    EXPECT_EQ(tickValues(dataSet->yScaleValues()), (QList<float>{-500, 0, 500, 1000, 1500, 2000, 2500}));
    ASSERT_EQ(provider.chartDates().size(), 7);
    // The dates carry the time of day of the selected date.
    EXPECT_EQ(provider.chartDates().constFirst(), at("2024-06-10 10:00"));
}

struct WeightCase
{
    const char* name;
    // No value means that no goal is set, which differs from a goal of 0: the latter still adds a
    // series, but one without points.
    std::optional<double> goal;
    bool pounds;
    QList<float> points;
    QList<float> goalLine;
    QList<float> ticks;
    friend void PrintTo(const WeightCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class WeightTicksTest : public LineChartContentProviderTest, public testing::WithParamInterface<WeightCase>
{};

TEST_P(WeightTicksTest, CoverTheWeightsAndTheGoalInStepsOf10)
{
    // No height: no band.
    weigh("2024-06-10", 0, 71.3f);
    weigh("2024-06-12", 0, 73.8f);
    setWeightGoal(GetParam().goal);
    showPounds(GetParam().pounds);
    save();

    const std::shared_ptr<OVChartDataSet> dataSet = weightDataSet(0);

    // The weights come last, after the goal line if there is one.
    const OVChartDataSeries& weights = dataSet->dataSeries().constLast();
    ASSERT_EQ(weights.values().size(), GetParam().points.size());
    // Compared with a tolerance, as the pounds are converted and the expected values are rounded
    // to two decimals.
    for (qsizetype k = 0; k < weights.values().size(); ++k)
        EXPECT_NEAR(weights.values().at(k).y(), GetParam().points.at(k), 0.01) << k;
    // x is the day's place in the week, so Monday is 1 and Wednesday is 3. Tuesday has no weight
    // and gets no point, where the calorie series would show 0.
    EXPECT_EQ(xValues(weights), (QList<float>{1, 3}));
    // Tests whether a goal is present, not its value, so a goal of 0 counts as a series too.
    const qsizetype goalSeries = GetParam().goal ? 1 : 0;
    ASSERT_EQ(dataSet->dataSeries().size(), goalSeries + 1);
    if (goalSeries) {
        const QList<float> goalLine = yValues(dataSet->dataSeries().constFirst());
        ASSERT_EQ(goalLine.size(), GetParam().goalLine.size());
        for (qsizetype k = 0; k < goalLine.size(); ++k)
            EXPECT_NEAR(goalLine.at(k), GetParam().goalLine.at(k), 0.01);
    }
    EXPECT_EQ(tickValues(dataSet->yScaleValues()), GetParam().ticks);
    EXPECT_FALSE(dataSet->showNormalityBand());
    // One date for each point, not for each day of the week.
    EXPECT_EQ(m_weightProvider.chartDates(), (QList<QDateTime>{at("2024-06-10 10:00"), at("2024-06-12 10:00")}));
}

// The ticks go out to the tens around the lowest and highest value. Weights from 71.3 to 73.8 give
// 70 and 80, and a goal of 68 adds 60. In pounds the goal is 149.91 and the top weight 162.70,
// which gives 140 to 170.
INSTANTIATE_TEST_SUITE_P(
    Goals, WeightTicksTest,
    testing::Values(WeightCase{"NoGoal", std::nullopt, false, {71.3f, 73.8f}, {}, {70, 80}},
                    WeightCase{"GoalBelowTheWeights", 68, false, {71.3f, 73.8f}, {68, 68}, {60, 70, 80}},
                    WeightCase{"GoalOfZeroDrawsNoLine", 0, false, {71.3f, 73.8f}, {}, {70, 80}},
                    WeightCase{"Pounds", 68, true, {157.19f, 162.70f}, {149.91f, 149.91f}, {140, 150, 160, 170}}),
    [](const testing::TestParamInfo<WeightCase>& info) { return info.param.name; });

// An entry of 0 counts in the average, but a period whose average is 0 gets no point. Monday is
// (80 + 0) / 2 = 40 and Tuesday is left out. In the year, January is (70 + 72) / 2 = 71, and June
// is 80 / 3 because both zero entries count there.
TEST_F(LineChartContentProviderTest, WeightAveragesEveryEntryAndLeavesOutPeriodsWithoutWeight)
{
    weigh("2024-06-10", 0, 80);
    weigh("2024-06-10", 1, 0);
    weigh("2024-06-11", 0, 0); // weighed nothing
    weigh("2024-01-10", 0, 70);
    weigh("2024-01-25", 1, 72);
    save();

    const std::shared_ptr<OVChartDataSet> week = weightDataSet(0);
    EXPECT_EQ(xValues(week->dataSeries().constLast()), (QList<float>{1}));
    EXPECT_EQ(yValues(week->dataSeries().constLast()), (QList<float>{40}));

    const std::shared_ptr<OVChartDataSet> year = weightDataSet(2);
    EXPECT_EQ(xValues(year->dataSeries().constLast()), (QList<float>{1, 6}));
    EXPECT_EQ(yValues(year->dataSeries().constLast()), (QList<float>{71, 80.0f / 3}));
    ASSERT_EQ(m_weightProvider.chartDates().size(), 2);
    // A month's date is its first day, whatever day was selected.
    EXPECT_EQ(m_weightProvider.chartDates().at(1).date(), QDate(2024, 6, 1));
}

TEST_F(LineChartContentProviderTest, WeightChartWithoutEntriesHasTheSingleTickZero)
{
    // The goal alone doesn't widen the axis: without weights there is no tick near 68. Both series
    // are still in the data set.
    setWeightGoal(68);
    save();
    const std::shared_ptr<OVChartDataSet> dataSet = weightDataSet(1);

    EXPECT_EQ(tickValues(dataSet->yScaleValues()), (QList<float>{0}));
    EXPECT_TRUE(m_weightProvider.chartDates().isEmpty());
    EXPECT_EQ(dataSet->dataSeries().size(), 2);
}

struct BandCase
{
    const char* name;
    // No value leaves the user without a birthday, and so without an age.
    std::optional<QDate> birthday;
    bool pounds;
    bool band;
    float minNormal;
    float maxNormal;
    QString minText;
    QString maxText;
    QList<float> ticks;
    friend void PrintTo(const BandCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class WeightBandTest : public LineChartContentProviderTest, public testing::WithParamInterface<BandCase>
{};

// The bounds are the index times the height in metres squared: 1.8 * 1.8 = 3.24, so 21 * 3.24 =
// 68.04 kg and 26 * 3.24 = 84.24 kg.
TEST_P(WeightBandTest, ShowsTheNormalWeightsForHeightAgeAndGender)
{
    // 180 cm, a man of 40 in 2024: a normal index from 21 to 26.
    user()->setPrimitiveValue("height", 180.0);
    user()->setGender(OVUser::genderMale());
    user()->setBirthday(GetParam().birthday ? QDateTime(*GetParam().birthday, QTime(0, 0)) : QDateTime());
    showPounds(GetParam().pounds);
    weigh("2024-06-10", 0, 80);
    save();

    const std::shared_ptr<OVChartDataSet> dataSet = weightDataSet(0);

    EXPECT_EQ(dataSet->showNormalityBand(), GetParam().band);
    // The bounds and texts are compared only when a band is expected, so the zeros and empty texts
    // of the other cases are not used.
    if (GetParam().band) {
        EXPECT_NEAR(dataSet->minNormalValue(), GetParam().minNormal, 0.01);
        EXPECT_NEAR(dataSet->maxNormalValue(), GetParam().maxNormal, 0.01);
        EXPECT_EQ(dataSet->minValueString(), GetParam().minText);
        EXPECT_EQ(dataSet->maxValueString(), GetParam().maxText);
    }
    EXPECT_EQ(tickValues(dataSet->yScaleValues()), GetParam().ticks);
}

// The band widens the axis: 68.04 to 84.24 gives 60 to 90, whereas the weight of 80 alone gives 80
// and 90. The texts have at most one decimal and drop a zero, so 84.24 reads 84.2 and 68.04 reads
// 68. Without a birthday, or with an age of 0 years, there is no band.
INSTANTIATE_TEST_SUITE_P(
    Users, WeightBandTest,
    testing::Values(
        BandCase{"Kilograms", QDate(1984, 3, 1), false, true, 68.04f, 84.24f, "68", "84.2", {60, 70, 80, 90}},
        BandCase{"Pounds", QDate(1984, 3, 1), true, true, 150.02f, 185.74f, "150", "185.7", {150, 160, 170, 180, 190}},
        BandCase{"NoBirthday", std::nullopt, false, false, 0, 0, {}, {}, {80, 90}},
        BandCase{"BornThisYear", QDate(2024, 1, 1), false, false, 0, 0, {}, {}, {80, 90}}),
    [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

} // namespace
