/*
 * Builds stacked body composition charts from stored measurements and checks the series, labels
 * and dates that come out. The fixture writes the display choices to the user defaults, saves a
 * weight with its fat and water through the store, and then asks one provider for the data set of
 * the week around 13 June 2024. Choices and measurements have to be in place before weekDataSet()
 * runs, because the tests read the outcome from its result and from the provider's chartDates()
 * and keyIndices(). The summing helpers are tested apart, on a data set made by hand without a
 * store.
 */
#include "LineChartJournalFixture.h"
#include "SeriesValues.h"

#include "model/OVBodyData.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "reports/OVWeightComponentsContentProvider.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The order matters: keyIndices() gives places in this list, and the tests expect fat as the first
// series and water as the second.
const QList<OVWeightComponentsContentProvider::Component> components{
    {"fat", "OVShowFatComponentKey", QColor::fromRgbF(0.945, 0.862, 0.463)},
    {"water", "OVShowWaterComponentKey", QColor::fromRgbF(0.525, 0.600, 0.740)},
    {"bones", "OVShowBonesComponentKey", QColor::fromRgbF(0.584, 0.506, 0.720)},
    {"muscle", "OVShowMuscleComponentKey", QColor::fromRgbF(0.764, 0.475, 0.463)},
    {"leanMass", "OVShowLeanMassComponentKey", QColor::fromRgbF(0.624, 0.655, 0.706)}};

// Gives a point without a label a marker text of its own, so that the tests can tell a missing
// label from an empty one.
QStringList labels(const OVChartDataSeries& series)
{
    QStringList texts;
    for (const OVChartPoint& point : series.values())
        texts.append(point.label().value_or(QStringLiteral("(none)")));
    return texts;
}

class WeightComponentsContentProviderTest : public LineChartJournalFixture
{
protected:
    // The base fixture is set up first; then fat and water alone are switched on, so a test that
    // wants another choice calls show() itself.
    void SetUp() override
    {
        LineChartJournalFixture::SetUp();
        show({"fat", "water"});
    }

    // Writes a value for each of the five components, false for those not listed, so nothing stays
    // switched on from an earlier call.
    static void show(const QStringList& keys)
    {
        for (const OVWeightComponentsContentProvider::Component& component : components)
            UserDefaults::standardUserDefaults().setValue(component.showKey, keys.contains(component.key));
    }

    static void showRelative(bool relative)
    {
        UserDefaults::standardUserDefaults().setValue(QStringLiteral("OVOtherWeightsAbsoluteRelativeKey"),
                                                      relative ? 1 : 0);
    }

    // The weight is saved before the body data is looked up, since that lookup has to find the
    // entry. An ASSERT leaves just this helper when it fails, so the calling test still runs on. A
    // component given as nullopt is stored as having no value.
    void measure(const char* day, float kilograms, std::optional<float> fat, std::optional<float> water)
    {
        weigh(day, 0, kilograms);
        save();
        OVBodyData* bodyData = OVBodyData::getBodyDataForUser(user(), QString::fromLatin1(day), 0,
                                                              OVStoreStack::shared().managedObjectContext());
        ASSERT_NE(bodyData, nullptr);
        bodyData->setComponent(QStringLiteral("fat"), fat);
        bodyData->setComponent(QStringLiteral("water"), water);
        save();
    }

    // 13 June 2024 is a Thursday, so mode 0 gives the week from Monday the 10th, at x = 1, to
    // Sunday the 16th, at x = 7.
    std::shared_ptr<OVChartDataSet> weekDataSet()
    {
        m_provider.setSelectedDate(at("2024-06-13 10:00"));
        return m_provider.dataSetForMode(0);
    }

    // Constructed before SetUp() runs, yet choices made later by show() still count, as the test
    // without shown components relies on.
    OVWeightComponentsContentProvider m_provider{components};
};

struct LabelCase
{
    const char* name;
    bool pounds;
    bool relative;
    // Monday's labels, fat first and then water; onlyFat is the label of Tuesday, when water has
    // no value.
    QStringList twoComponents;
    QString onlyFat;
    friend void PrintTo(const LabelCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class WeightComponentLabelsTest : public WeightComponentsContentProviderTest,
                                  public testing::WithParamInterface<LabelCase>
{};

// Monday holds 20 fat and 30 water: fat is 20 / 50 = 40 percent and water ends the stack at 100.
// Tuesday holds fat alone, which is taken against the weight: 20 / 80 = 25. Water adds nothing
// there, so its line lies on the same 25. The heights stay these in all three label units.
TEST_P(WeightComponentLabelsTest, StackShareOfTheShownComponentsLabelledInTheChosenUnit)
{
    measure("2024-06-10", 80, 20, 30);
    measure("2024-06-11", 80, 20, std::nullopt);
    showPounds(GetParam().pounds);
    showRelative(GetParam().relative);

    const std::shared_ptr<OVChartDataSet> dataSet = weekDataSet();

    ASSERT_EQ(dataSet->dataSeries().size(), 2);
    const OVChartDataSeries& fat = dataSet->dataSeries().at(0);
    const OVChartDataSeries& water = dataSet->dataSeries().at(1);
    EXPECT_EQ(fat.seriesColor(), components.at(0).color);
    EXPECT_TRUE(fat.showValuesHighlighting());
    // Just the two measured days are compared; the rest of the week is covered by the test on days
    // without data.
    EXPECT_EQ(yValues(fat).mid(0, 2), (QList<float>{40, 25})) << "25: fat alone is its share of the weight";
    EXPECT_EQ(yValues(water).mid(0, 2), (QList<float>{100, 25}));
    // A label stands in the middle of its band: fat runs from 0 to 40, so 20; water from 40 to
    // 100, so 70.
    EXPECT_EQ(fat.values().at(0).labelY(), 20);
    EXPECT_EQ(water.values().at(0).labelY(), 70);
    EXPECT_EQ(labels(fat).mid(0, 2), (QStringList{GetParam().twoComponents.at(0), GetParam().onlyFat}));
    // The day without water has an empty label, not a missing one.
    EXPECT_EQ(labels(water).mid(0, 2), (QStringList{GetParam().twoComponents.at(1), ""}));
    ASSERT_EQ(dataSet->yScaleValues().size(), 5);
    EXPECT_EQ(dataSet->yScaleValues().constLast().value(), 100);
    EXPECT_EQ(m_provider.keyIndices(), (QList<int>{0, 1}));
}

// In pounds 20 kg is 44.09, shown as 44.1, and 30 kg is 66.14, shown as 66.1. In percent the
// labels are the shares themselves, 40 and 60, not the stacked heights.
INSTANTIATE_TEST_SUITE_P(Units, WeightComponentLabelsTest,
                         testing::Values(LabelCase{"Kilograms", false, false, {"20", "30"}, "20"},
                                         LabelCase{"Pounds", true, false, {"44.1", "66.1"}, "44.1"},
                                         LabelCase{"Percent", false, true, {"40", "60"}, "25"}),
                         [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

// Tuesday and Wednesday lie between two measured days and get no point. Friday to Sunday follow
// the last measured day and keep theirs, at 0 and without a label.
TEST_F(WeightComponentsContentProviderTest, DaysWithoutDataBetweenDaysWithDataAreLeftOut)
{
    measure("2024-06-10", 80, 20, 30); // Monday
    measure("2024-06-13", 80, 10, 30); // Thursday

    const std::shared_ptr<OVChartDataSet> dataSet = weekDataSet();

    const OVChartDataSeries& water = dataSet->dataSeries().at(1);
    EXPECT_EQ(xValues(water), (QList<float>{1, 4, 5, 6, 7}));
    EXPECT_EQ(yValues(water), (QList<float>{100, 100, 0, 0, 0}));
    // On Thursday fat is 10 of 40, so 25, and water fills the stack up to 100 again.
    EXPECT_EQ(yValues(dataSet->dataSeries().at(0)), (QList<float>{40, 25, 0, 0, 0}));
    EXPECT_EQ(labels(water), (QStringList{"30", "30", "(none)", "(none)", "(none)"}));
    // The dates run parallel to the points, so the left out days are absent here too and a point's
    // index finds its date.
    EXPECT_EQ(m_provider.chartDates(),
              (QList<QDateTime>{at("2024-06-10 10:00"), at("2024-06-13 10:00"), at("2024-06-14 10:00"),
                                at("2024-06-15 10:00"), at("2024-06-16 10:00")}));
}

// The x axis keeps its seven days even though there is no series to draw on it.
TEST_F(WeightComponentsContentProviderTest, WithoutShownComponentsThereIsNothingToPlot)
{
    show({});
    measure("2024-06-10", 80, 20, 30);

    const std::shared_ptr<OVChartDataSet> dataSet = weekDataSet();

    EXPECT_TRUE(dataSet->dataSeries().isEmpty());
    EXPECT_TRUE(m_provider.chartDates().isEmpty());
    EXPECT_TRUE(m_provider.keyIndices().isEmpty());
    EXPECT_EQ(dataSet->xScaleValues().size(), 7);
}

TEST(WeightComponentSumsTest, AddTheSeriesUpToAnIndexAndSkipMissingPoints)
{
    OVChartDataSet dataSet;
    OVChartDataSeries first;
    first.addPoint(OVChartPoint::pointWithX(1, 10));
    first.addPoint(OVChartPoint::pointWithX(2, 0));
    first.addPoint(OVChartPoint::pointWithX(3, 0));
    OVChartDataSeries second;
    second.addPoint(OVChartPoint::pointWithX(1, 5));
    dataSet.addDataSeries(first);
    dataSet.addDataSeries(second);

    // Adds place 0 of the series 0 and 1: 10 + 5 = 15. At place 2 the second series has no point
    // and counts as nothing. A series index of -1 or one past the last series gives 0, not a
    // partial sum.
    EXPECT_EQ(OVWeightComponentsContentProvider::getValueFromPrevSeries(dataSet, 1, 0), 15);
    EXPECT_EQ(OVWeightComponentsContentProvider::getValueFromPrevSeries(dataSet, 1, 2), 0);
    EXPECT_EQ(OVWeightComponentsContentProvider::getValueFromPrevSeries(dataSet, -1, 0), 0);
    EXPECT_EQ(OVWeightComponentsContentProvider::getValueFromPrevSeries(dataSet, 2, 0), 0);
    // The 10 at place 0 does not count as further on, so with zeros at places 1 and 2 the answer
    // is false.
    EXPECT_FALSE(OVWeightComponentsContentProvider::nonZeroValueFurther(dataSet, 3, 0));
    first.pointAt(2).setY(1);
    // The changed series is put back into the set, which is what the next calls read. The 1 at
    // place 2 is then seen with n = 3 but not with n = 2.
    dataSet.seriesAt(0) = first;
    EXPECT_TRUE(OVWeightComponentsContentProvider::nonZeroValueFurther(dataSet, 3, 0));
    EXPECT_FALSE(OVWeightComponentsContentProvider::nonZeroValueFurther(dataSet, 2, 0)) << "up to n - 1 only";
}

} // namespace
