/*
 * Checks how the nutrient inspector picks its mode and title from the state of the windows. A
 * table drives the static functions modeForWindowState() and titleKeyForMode(), where no mode
 * means that the present one stays. A separate test drives an inspector object with a report
 * period outside the table and checks its state and its warnings.
 */
#include "journal/OVNutrientInspector.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using State = OVNutrientInspector::WindowState;

struct ModeCase
{
    const char* name;
    State state;
    // std::nullopt stands for a state that gives no new mode, so the inspector keeps the one it
    // has.
    std::optional<int> mode;
    const char* titleKey; // of the mode; empty when the mode stays
};

// Found by googletest through the namespace of ModeCase, so it has to stay in the same namespace
// as the struct.
void PrintTo(const ModeCase& testCase, std::ostream* os)
{
    *os << testCase.name;
}

class NutrientInspectorModeTest : public testing::TestWithParam<ModeCase>
{};

TEST_P(NutrientInspectorModeTest, ChoosesTheModeAndTitleForTheWindowsState)
{
    const ModeCase& testCase = GetParam();
    const std::optional<int> mode = OVNutrientInspector::modeForWindowState(testCase.state);
    EXPECT_EQ(mode, testCase.mode);
    // The title is looked up only for a mode that exists; dereferencing an empty optional would be
    // undefined.
    if (mode)
        EXPECT_EQ(OVNutrientInspector::titleKeyForMode(*mode), QString::fromLatin1(testCase.titleKey));
}

// A visible foods view decides before anything else, even over a report. In window mode 0 the
// selection of a consumed food chooses between 0 and 1. In window mode 1 the report index 0 to 3
// gives mode 3 to 6, so index 1 gives 4, and a selected food makes no difference. The other window
// modes in the table and indexes outside 0 to 3 give no mode.
INSTANTIATE_TEST_SUITE_P(
    Modes, NutrientInspectorModeTest,
    testing::Values(ModeCase{"DietWithoutSelection", {.mainWindowMode = 0}, 1, "Total"},
                    ModeCase{"DietWithASelectedConsumedFood",
                             {.mainWindowMode = 0, .consumedFoodSelected = true},
                             0,
                             "Selected Foods Total"},
                    ModeCase{"SearchResultsShown",
                             {.foodsViewVisible = true, .mainWindowMode = 0, .consumedFoodSelected = true},
                             2,
                             "Selected Food per 100 g"},
                    ModeCase{"SearchResultsOverTheReport",
                             {.foodsViewVisible = true, .mainWindowMode = 1, .reportModeIndex = 3},
                             2,
                             "Selected Food per 100 g"},
                    ModeCase{"ReportDay", {.mainWindowMode = 1, .reportModeIndex = 0}, 3, "Day Total"},
                    ModeCase{"ReportWeek",
                             {.mainWindowMode = 1, .consumedFoodSelected = true, .reportModeIndex = 1},
                             4,
                             "Week Average"},
                    ModeCase{"ReportFourWeeks", {.mainWindowMode = 1, .reportModeIndex = 2}, 5, "Month Average"},
                    ModeCase{"ReportYear", {.mainWindowMode = 1, .reportModeIndex = 3}, 6, "Year Average"},
                    ModeCase{"ReportPeriodAbove", {.mainWindowMode = 1, .reportModeIndex = 4}, std::nullopt, ""},
                    ModeCase{"ReportPeriodNegative", {.mainWindowMode = 1, .reportModeIndex = -1}, std::nullopt, ""},
                    ModeCase{"WeightReportKeepsTheMode",
                             {.mainWindowMode = 2, .consumedFoodSelected = true, .reportModeIndex = 1},
                             std::nullopt,
                             ""},
                    ModeCase{"UnknownWindowMode", {.mainWindowMode = 5}, std::nullopt, ""}));

TEST(NutrientInspectorWarningsTest, AReportPeriodOutsideTheTableIsLoggedAndKeepsModeAndTitle)
{
    OVNutrientInspector inspector(nullptr);
    // ModeCount is 7, one past the last mode 6, so the inspector starts from an invalid index that
    // the update must leave as it is.
    inspector.setSelectedNutrientsInspectorModeIndex(OVNutrientInspector::ModeCount);
    // Made after the setter, so that only what the update logs is compared.
    const LogCapture log;
    inspector.updateNutrientDescriptionsBindings({.mainWindowMode = 1, .reportModeIndex = 9});
    EXPECT_EQ(inspector.selectedNutrientsInspectorModeIndex(), int(OVNutrientInspector::ModeCount));
    EXPECT_TRUE(inspector.title().isEmpty());
    // Two warnings in this order: the period 9 has no mode, and the index 7 kept because of that
    // is itself no valid mode.
    EXPECT_EQ(log.lines(), QStringList({"--- WARNING --- selectedReportModeIndex 9 not covered in message: "
                                        "(updateNutrientDescriptionsBindings)",
                                        "--- WARNING --- Ivalid value: selectedNutrientsInspectorModeIndex = 7"}))
        << "an invalid mode shows no values";
}

} // namespace
