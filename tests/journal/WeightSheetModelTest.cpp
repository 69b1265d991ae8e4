/*
 * Exercises the figures behind a sheet for body weight and composition: ruler values and limits,
 * conversions between kilograms and pounds and between absolute amounts and percent of the weight,
 * body mass index, pie slices and the choice of shown components. Records hold kilograms;
 * initRulers() turns one into ruler values for the chosen unit and mode, the change methods
 * convert those in place, and storeInto() turns them back into kilograms. Parameterized tests
 * cover the switches and the pie. The last tests run the setup of the defaults repeatedly on a
 * settings file of their own.
 */
#include "DayReportFixture.h"

#include "journal/OVBodyComponents.h"
#include "journal/OVWeightSheetModel.h"
#include "model/OVBodyData.h"
#include "model/OVUnitConverter.h"
#include "platform/drawing/NamedColors.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <ostream>

namespace {

constexpr int kilograms = 0;
constexpr int pounds = 1;
constexpr int absolute = 0;
constexpr int percent = 1;
// fat and water are positions in OVBodyComponents::components(), where the pie test looks up the
// colors, so they have to follow the order of that list.
constexpr int fat = 0;
constexpr int water = 1;

float lbs(float kg)
{
    return OVUnitConverter::convertKgToLbs(kg);
}

// The records are made in a real store; the model reads and writes them without a window.
class WeightSheetModelTest : public DayReportFixture
{
protected:
    void SetUp() override
    {
        DayReportFixture::SetUp();
        // Expected labels such as 44.1 lbs Fat need a decimal point, whatever the locale of the
        // machine is.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process, so it is put back for the tests that
        // follow.
        QLocale::setDefault(QLocale::system());
        DayReportFixture::TearDown();
    }

    // Amounts are in kilograms whatever unit a test displays. A component left out is set to
    // nullopt, which is not the same as 0. record(0) serves as an empty target, so that values
    // found in it later can only come from storeInto().
    OVBodyData* record(float weight, std::optional<float> fatKg = std::nullopt,
                       std::optional<float> waterKg = std::nullopt)
    {
        OVBodyData* bodyData = OVBodyData::insertNewBodyDataIntoMOC(m_context, currentUser());
        bodyData->setConsumedOnDay(QStringLiteral("2024-03-05"));
        bodyData->setWeight(weight);
        bodyData->setComponent(QStringLiteral("fat"), fatKg);
        bodyData->setComponent(QStringLiteral("water"), waterKg);
        return bodyData;
    }
};

TEST_F(WeightSheetModelTest, APercentOfTheWeightIsStoredAsKilogramsOfTheComponent)
{
    OVWeightSheetModel model({fat}, kilograms, percent);
    model.initRulers(record(80, 16), kilograms, percent);
    EXPECT_FLOAT_EQ(model.componentRulers().at(0).value, 20) << "16 kg of 80 kg is shown as 20 %";
    EXPECT_EQ(model.componentRulers().at(0).maxValue, 100);

    // 25 % of 80 kg is 20 kg. That differs from the 16 kg first read, so the stored fat shows that
    // the edited value was used.
    model.setComponentValue(0, 25);
    OVBodyData* stored = record(0);
    model.storeInto(*stored, true);

    EXPECT_FLOAT_EQ(stored->weight(), 80);
    EXPECT_FLOAT_EQ(*stored->component(QStringLiteral("fat")), 20);
    EXPECT_EQ(stored->component(QStringLiteral("water")), 0.0f) << "a component without a value becomes 0";
    EXPECT_EQ(stored->component(QStringLiteral("leanMass")), 0.0f);
}

TEST_F(WeightSheetModelTest, PoundsAreStoredAsTheKilogramsTheyWereReadFrom)
{
    OVWeightSheetModel model({fat}, pounds, absolute);
    model.initRulers(record(70, 14), pounds, absolute);
    EXPECT_FLOAT_EQ(model.weightRuler().value, lbs(70));
    EXPECT_FLOAT_EQ(model.componentRulers().at(0).value, lbs(14));

    // The amounts go from kilograms to pounds and back. Storing the ruler value unconverted would
    // leave about 154 here instead of 70.
    OVBodyData* stored = record(0);
    model.storeInto(*stored, true);
    EXPECT_FLOAT_EQ(stored->weight(), 70);
    EXPECT_FLOAT_EQ(*stored->component(QStringLiteral("fat")), 14);
}

TEST_F(WeightSheetModelTest, OkWithTheCompositionHiddenStoresOnlyTheWeight)
{
    OVWeightSheetModel model({fat}, kilograms, absolute);
    model.initRulers(record(70, 14), kilograms, absolute);
    model.setWeightValue(72.5f);
    model.setComponentValue(0, 30);

    // With false the fat stays unset, despite 14 kg in the record that was read and 30 on the
    // ruler. Not even a 0 is written, unlike the components without a value when true is passed.
    OVBodyData* stored = record(0);
    model.storeInto(*stored, false);
    EXPECT_FLOAT_EQ(stored->weight(), 72.5f);
    EXPECT_EQ(stored->component(QStringLiteral("fat")), std::nullopt);
}

TEST_F(WeightSheetModelTest, WithoutAnyRecordTheWeightStartsAt70KilogramsAndTheComponentsKeepTheirValues)
{
    OVWeightSheetModel model({fat}, kilograms, absolute);
    // Set before initRulers(), because a missing record must leave component values alone while
    // the weight falls back to its starting value.
    model.setComponentValue(0, 12);
    model.initRulers(nullptr, kilograms, absolute);
    EXPECT_EQ(model.weightRuler(), (OVWeightRulerState{0, 450, 70}));
    EXPECT_EQ(model.componentRulers().at(0).value, 12);

    // The fallback is 70 kg in either unit, so the pound ruler starts at about 154.3.
    model.initRulers(nullptr, pounds, percent);
    EXPECT_FLOAT_EQ(model.weightRuler().value, lbs(70));
    EXPECT_EQ(model.componentRulers().at(0).maxValue, 100) << "percent rulers end at 100 %";
}

// Starting amounts are in kilograms even when fromUnit is pounds, since they go into a record.
// Expected figures are in toUnit, except for fat in percent mode.
struct UnitSwitchCase
{
    const char* name;
    int mode;
    int fromUnit;
    int toUnit;
    float weightKg;
    float fatKg;
    float expectedWeight;
    float expectedWeightMaximum;
    float expectedFat;
    float expectedFatMaximum;
    const char* expectedLabel;
    friend void PrintTo(const UnitSwitchCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class WeightSheetUnitSwitchTest : public WeightSheetModelTest, public testing::WithParamInterface<UnitSwitchCase>
{};

TEST_P(WeightSheetUnitSwitchTest, TheWeightAndAbsoluteComponentsFollowTheUnitWithinTheirRange)
{
    const UnitSwitchCase& testCase = GetParam();
    OVWeightSheetModel model({fat}, testCase.fromUnit, testCase.mode);
    model.initRulers(record(testCase.weightKg, testCase.fatKg), testCase.fromUnit, testCase.mode);

    // The range has to change along with the value: 420 kg becomes about 926 lbs, which lies above
    // the kilogram maximum of 450 and would be cut if it were held against the old limit.
    model.changeUnit(testCase.toUnit);

    EXPECT_NEAR(model.weightRuler().value, testCase.expectedWeight, 0.01);
    EXPECT_NEAR(model.weightRuler().maxValue, testCase.expectedWeightMaximum, 0.01);
    EXPECT_NEAR(model.componentRulers().at(0).value, testCase.expectedFat, 0.01);
    EXPECT_NEAR(model.componentRulers().at(0).maxValue, testCase.expectedFatMaximum, 0.01);
    EXPECT_EQ(model.componentLabel(0), QString::fromUtf8(testCase.expectedLabel));
}

// The upper end of 450 kg is about 992 lbs. In percent mode, 20 of 80 kg reads 25 with a maximum
// of 100 before and after the switch, because a share of the weight does not depend on the unit.
INSTANTIATE_TEST_SUITE_P(Units, WeightSheetUnitSwitchTest,
                         testing::Values(UnitSwitchCase{"AbsoluteToPounds", absolute, kilograms, pounds, 80, 20,
                                                        lbs(80), lbs(450), lbs(20), lbs(450), "44.1 lbs Fat"},
                                         UnitSwitchCase{"AbsoluteBackToKilograms", absolute, pounds, kilograms, 80, 20,
                                                        80, 450, 20, 450, "20.0 kg Fat"},
                                         UnitSwitchCase{"AHighWeightIsNotClampedInPounds", absolute, kilograms, pounds,
                                                        420, 400, lbs(420), lbs(450), lbs(400), lbs(450),
                                                        "881.8 lbs Fat"},
                                         UnitSwitchCase{"PercentComponentsStayInPercent", percent, kilograms, pounds,
                                                        80, 20, lbs(80), lbs(450), 25, 100, "25.0 % Fat"},
                                         UnitSwitchCase{"TheSameUnitChangesNothing", absolute, kilograms, kilograms, 80,
                                                        20, 80, 450, 20, 450, "20.0 kg Fat"}),
                         [](const testing::TestParamInfo<UnitSwitchCase>& info) { return info.param.name; });

// The record is fixed at 80 kg with 20 kg of fat. A switch to percent therefore gives 25 in either
// unit, and the way back gives 20 kg or about 44.1 lbs.
struct ModeSwitchCase
{
    const char* name;
    int unit;
    int fromMode;
    int toMode;
    float expectedFat;
    float expectedFatMaximum;
    friend void PrintTo(const ModeSwitchCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class WeightSheetModeSwitchTest : public WeightSheetModelTest, public testing::WithParamInterface<ModeSwitchCase>
{};

TEST_P(WeightSheetModeSwitchTest, ComponentsTurnIntoPercentOfTheWeightAndBackWithTheUnitsRange)
{
    const ModeSwitchCase& testCase = GetParam();
    OVWeightSheetModel model({fat}, testCase.unit, testCase.fromMode);
    model.initRulers(record(80, 20), testCase.unit, testCase.fromMode);

    model.changeAbsoluteRelative(testCase.toMode);

    EXPECT_NEAR(model.componentRulers().at(0).value, testCase.expectedFat, 0.01);
    EXPECT_NEAR(model.componentRulers().at(0).maxValue, testCase.expectedFatMaximum, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Modes, WeightSheetModeSwitchTest,
                         testing::Values(ModeSwitchCase{"KilogramsToPercent", kilograms, absolute, percent, 25, 100},
                                         ModeSwitchCase{"PercentToKilograms", kilograms, percent, absolute, 20, 450},
                                         ModeSwitchCase{"PoundsToPercent", pounds, absolute, percent, 25, 100},
                                         ModeSwitchCase{"PercentToPoundsKeepsThePoundRange", pounds, percent, absolute,
                                                        lbs(20), lbs(450)}),
                         [](const testing::TestParamInfo<ModeSwitchCase>& info) { return info.param.name; });

// The height is taken in centimetres with kilograms and in inches with pounds. 80 kg at 180 cm
// gives about 24.7; the same weight, about 176.4 lbs, at 70 inches gives 176.4 * 703 / 4900, about
// 25.3.
TEST_F(WeightSheetModelTest, TheBodyMassIndexUsesTheFormulaOfTheUnit)
{
    OVWeightSheetModel model({}, kilograms, absolute);
    model.initRulers(record(80), kilograms, absolute);
    EXPECT_FLOAT_EQ(model.bmi(180), 80 * 10000.0f / (180 * 180));
    EXPECT_EQ(model.bmi(std::nullopt), -1) << "no height: unknown";

    model.changeUnit(pounds);
    EXPECT_NEAR(model.bmi(70), lbs(80) * 703 / (70 * 70), 0.001);
}

// values are kilograms or percent according to mode, one for each entry of shown. expectedPercents
// leaves out the closing slice.
struct PieCase
{
    const char* name;
    QList<int> shown;
    int mode;
    float weight;
    QList<float> values;
    QList<float> expectedPercents;
    friend void PrintTo(const PieCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class WeightSheetPieTest : public testing::TestWithParam<PieCase>
{};

// The size of a slice depends on how many components are above zero. A single one takes its share
// of the weight: 20 of 80 kg is 25 %. Two divide the full circle between them: 20 and 40 kg give
// 20/60 and 40/60, and 25 % and 50 % give the same thirds.
TEST_P(WeightSheetPieTest, TheSlicesShowTheComposition)
{
    const PieCase& testCase = GetParam();
    OVWeightSheetModel model(testCase.shown, kilograms, testCase.mode);
    // The model is filled through its setters alone, without initRulers() or a record, which is
    // why this fixture needs no store.
    model.setWeightValue(testCase.weight);
    for (int row = 0; row < testCase.values.size(); ++row)
        model.setComponentValue(row, testCase.values.at(row));

    const QList<OVPieChartValue> slices = model.pieChartData().percentValues();

    // There is one slice more than shown components, so an empty list still yields one. The
    // assertion also keeps the loop below from reading past the end.
    ASSERT_EQ(slices.size(), testCase.expectedPercents.size() + 1);
    for (int row = 0; row < testCase.expectedPercents.size(); ++row) {
        EXPECT_NEAR(slices.at(row).percent(), testCase.expectedPercents.at(row), 0.001) << "slice " << row;
        EXPECT_EQ(slices.at(row).color(), OVBodyComponents::components().at(testCase.shown.at(row)).color);
    }
    EXPECT_EQ(slices.last(), OVPieChartValue(0, NamedColors::white(0.12f))) << "the closing slice stays empty";
}

// OneOfTwoNonZero shows that a component at 0 does not count as sharing: water alone is 40 of 80
// kg, so 50 % and not the full circle. With a weight of 0 there is nothing to divide by, and the
// share is expected to be 0.
INSTANTIATE_TEST_SUITE_P(
    Slices, WeightSheetPieTest,
    testing::Values(
        PieCase{"FatAloneCoversItsShareOfTheWeight", {fat}, absolute, 80, {20}, {25}},
        PieCase{"FatAndWaterShareTheCircle", {fat, water}, absolute, 80, {20, 40}, {100 / 3.0f, 200 / 3.0f}},
        PieCase{"APercentIsItsOwnShare", {fat}, percent, 80, {25}, {25}},
        PieCase{"PercentsShareTheCircleByWeight", {fat, water}, percent, 80, {25, 50}, {100 / 3.0f, 200 / 3.0f}},
        PieCase{"OneOfTwoNonZero", {fat, water}, absolute, 80, {0, 40}, {0, 50}},
        PieCase{"NothingEntered", {fat, water}, absolute, 80, {0, 0}, {0, 0}},
        PieCase{"NoWeight", {fat}, absolute, 0, {20}, {0}}, PieCase{"NoComponentShown", {}, absolute, 80, {}, {}}),
    [](const testing::TestParamInfo<PieCase>& info) { return info.param.name; });

class BodyComponentsDefaultsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // A new file in a temporary directory holds no earlier choice, as on a first launch, and
        // keeps the test away from the user's settings.
        m_defaults = std::make_unique<UserDefaults>(m_root.filePath("defaults.conf"));
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (const int index : OVBodyComponents::shownComponents(*m_defaults))
            names.append(OVBodyComponents::components().at(index).recordKey);
        return names;
    }

    QTemporaryDir m_root;
    // Declared after m_root, so it is destroyed before the directory that holds its file is
    // removed.
    std::unique_ptr<UserDefaults> m_defaults;
};

TEST_F(BodyComponentsDefaultsTest, TheFirstLaunchShowsAllButLeanMassAndLaterLaunchesKeepTheUsersChoice)
{
    OVBodyComponents::setupUserDefaultWeightComponentPrefs(*m_defaults);
    EXPECT_EQ(shownNames(), QStringList({"fat", "water", "bones", "muscle"}));

    for (const QString& key : OVBodyComponents::showWeightComponentKeys())
        m_defaults->setValue(key, false);
    // Five switched-off components must not be taken for a first launch, or the four defaults
    // would come back.
    OVBodyComponents::setupUserDefaultWeightComponentPrefs(*m_defaults);
    EXPECT_EQ(shownNames(), QStringList()) << "hiding all five is remembered";
}

TEST_F(BodyComponentsDefaultsTest, AnInstallationThatShowsAComponentKeepsItsChoice)
{
    // A component that is already switched on before the first setup counts as a choice, so the
    // four defaults are not added to it. Once lean mass is switched off as well, the second setup
    // still must not bring them in.
    m_defaults->setValue(QStringLiteral("OVShowLeanMassComponentKey"), true);
    OVBodyComponents::setupUserDefaultWeightComponentPrefs(*m_defaults);
    EXPECT_EQ(shownNames(), QStringList({"leanMass"}));

    m_defaults->setValue(QStringLiteral("OVShowLeanMassComponentKey"), false);
    OVBodyComponents::setupUserDefaultWeightComponentPrefs(*m_defaults);
    EXPECT_EQ(shownNames(), QStringList());
}

} // namespace
