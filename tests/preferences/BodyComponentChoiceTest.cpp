/*
 * Checks how switching one body component on or off changes the others. choose reports each change
 * through a callback, which the test applies to a copy of the row's starting state before
 * comparing all six switches. In the rows, lean mass is never left on together with water, bones
 * or muscle, fat goes with either side, and the automatic update is on only where lean mass is.
 */
#include "preferences/OVBodyComponentChoice.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace {

using Option = OVBodyComponentChoice::Option;
using Shown = std::array<bool, OVBodyComponentChoice::optionCount>;

struct ChoiceCase
{
    const char* name;
    Shown before; // fat, water, bones, muscle, lean mass, automatic update
    Option option;
    // The state the option is switched to. Each row flips it, so before holds the opposite value
    // at that option's place.
    bool on;
    // Uses the same order as before.
    Shown after;
};

void PrintTo(const ChoiceCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class BodyComponentChoiceTest : public testing::TestWithParam<ChoiceCase>
{};

TEST_P(BodyComponentChoiceTest, KeepsLeanMassApartFromTheSeparateComponents)
{
    const ChoiceCase& testCase = GetParam();
    Shown shown = testCase.before;
    // Starts as Fat, so in the Fat row this value alone would not prove that the callback ran.
    // There the switch from false to true in the array does.
    Option lastSet = Option::Fat;
    OVBodyComponentChoice::choose(testCase.option, testCase.on, [&](Option option, bool on) {
        // The value of the option is the index, so the columns of the table must follow the order
        // of the enum. at() throws for a value outside the array instead of writing past it.
        shown.at(option) = on;
        lastSet = option;
    });
    // Comparing the whole array also catches an option that was changed but should have been left
    // alone.
    EXPECT_EQ(shown, testCase.after);
    EXPECT_EQ(lastSet, testCase.option) << "the option itself is stored last";
}

// In ImportOnShowsLeanMassOnly the row starts with fat, water, bones and muscle on. Switching the
// automatic update on turns lean mass on and water, bones and muscle off, while fat stays.
// Switching off is not symmetric: lean mass takes the automatic update with it, but the automatic
// update leaves lean mass on, and muscle leaves water on.
INSTANTIATE_TEST_SUITE_P(Cases, BodyComponentChoiceTest,
                         testing::Values(ChoiceCase{"FatCombinesWithLeanMass",
                                                    {false, false, false, false, true, true},
                                                    Option::Fat,
                                                    true,
                                                    {true, false, false, false, true, true}},
                                         ChoiceCase{"WaterOnTurnsLeanMassAndImportOff",
                                                    {true, false, false, false, true, true},
                                                    Option::Water,
                                                    true,
                                                    {true, true, false, false, false, false}},
                                         ChoiceCase{"MuscleOffTouchesNothingElse",
                                                    {false, true, false, true, false, false},
                                                    Option::Muscle,
                                                    false,
                                                    {false, true, false, false, false, false}},
                                         ChoiceCase{"LeanMassOnTurnsWaterAndMuscleOff",
                                                    {false, true, false, true, false, false},
                                                    Option::LeanMass,
                                                    true,
                                                    {false, false, false, false, true, false}},
                                         ChoiceCase{"LeanMassOffTurnsImportOff",
                                                    {false, false, false, false, true, true},
                                                    Option::LeanMass,
                                                    false,
                                                    {false, false, false, false, false, false}},
                                         ChoiceCase{"ImportOnShowsLeanMassOnly",
                                                    {true, true, true, true, false, false},
                                                    Option::AutomaticUpdate,
                                                    true,
                                                    {true, false, false, false, true, true}},
                                         ChoiceCase{"ImportOffKeepsLeanMass",
                                                    {false, false, false, false, true, true},
                                                    Option::AutomaticUpdate,
                                                    false,
                                                    {false, false, false, false, true, false}}),
                         [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

} // namespace
