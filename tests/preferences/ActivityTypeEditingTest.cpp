/*
 * Checks how the energy and name typed for an activity type are judged under different locales.
 * One parameterized test feeds each row's energy text to the parser, the separator replacement and
 * the warning, and all three get the same text as typed. A row's name also becomes the name of its
 * test, so a new row needs a unique, alphanumeric one.
 */
#include "preferences/OVActivityTypeEditing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct EnergyCase
{
    const char* name;
    const char* locale;
    const char* typedName;
    const char* energy;
    // 0 stands for a typed zero as well as for text the locale cannot read, such as "7,5" in
    // en_US. What sets a refused text apart from a good one is the warning.
    double parsed;
    const char* separated;
    // Empty when valid. The text is checked as typed: a replaced separator counts from the next check on.
    const char* warning;
};

// GoogleTest finds this through the namespace of the type and prints the name on failure instead
// of the raw bytes of the struct.
void PrintTo(const EnergyCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class ActivityTypeEnergyTest : public testing::TestWithParam<EnergyCase>
{};

TEST_P(ActivityTypeEnergyTest, FollowsTheLocale)
{
    const EnergyCase& testCase = GetParam();
    const QLocale locale(QString::fromLatin1(testCase.locale));
    const QString energy = QString::fromLatin1(testCase.energy);
    EXPECT_DOUBLE_EQ(OVActivityTypeEditing::parsedEnergy(energy, locale), testCase.parsed);
    EXPECT_EQ(OVActivityTypeEditing::withLocaleSeparator(energy, locale), testCase.separated);
    // The warning gets energy, not the replaced text: "7,5" in en_US still warns although "7.5"
    // would pass. No warning turns into a null QString, which compares equal to the "" of a valid
    // row.
    EXPECT_EQ(
        OVActivityTypeEditing::warningFor(QString::fromLatin1(testCase.typedName), energy, locale).value_or(QString()),
        testCase.warning);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActivityTypeEnergyTest,
    testing::Values(
        EnergyCase{"PointInEnUs", "en_US", "Rowing", "7.5", 7.5, "7.5", ""},
        EnergyCase{"CommaBecomesPointInEnUs", "en_US", "Rowing", "7,5", 0, "7.5", "OVActivityTypeEnergyNotValid"},
        EnergyCase{"CommaInDeDe", "de_DE", "Rudern", "7,5", 7.5, "7,5", ""},
        EnergyCase{"PointBecomesCommaInDeDe", "de_DE", "Rudern", "7.5", 0, "7,5", "OVActivityTypeEnergyNotValid"},
        EnergyCase{"OnlyTheFirstSeparatorIsReplaced", "de_DE", "Rudern", "7.5.1", 0, "7,5.1",
                   "OVActivityTypeEnergyNotValid"},
        EnergyCase{"BlankName", "en_US", "  ", "7.5", 7.5, "7.5", "OVActivityTypeNotEmpty"},
        EnergyCase{"EmptyEnergy", "en_US", "Rowing", "", 0, "", "OVActivityTypeNotEmpty"},
        EnergyCase{"ZeroEnergy", "en_US", "Rowing", "0", 0, "0", "OVActivityTypeEnergyNotValid"},
        EnergyCase{"NegativeEnergy", "en_US", "Rowing", "-2", -2, "-2", "OVActivityTypeEnergyNotValid"},
        EnergyCase{"NoNumber", "en_US", "Rowing", "fast", 0, "fast", "OVActivityTypeEnergyNotValid"}),
    [](const testing::TestParamInfo<EnergyCase>& info) { return info.param.name; });

} // namespace
