/*
 * Runs parameter tables against OVFirstRunTips to pin down which help bubble a launch gets,
 * whether it shows the advertisement, and what number is left in the user defaults. A case may
 * store a starting counter first; the test then asks for one launch and compares both the answer
 * and the stored counter. Both suites share a fixture that gives each test its own defaults file,
 * so counters cannot leak between cases.
 */
#include "journal/OVFirstRunTips.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>
#include <ostream>

namespace {

using HelpBubble = OVFirstRunTips::HelpBubble;

struct HelpBubbleCase
{
    const char* name;
    int consumedFoods;
    std::optional<int> tipCounter; // absent: never written
    HelpBubble bubble;
    int tipCounterAfter;

    // GoogleTest finds this friend by argument-dependent lookup and prints the case name in
    // failure messages instead of the raw bytes of the struct.
    friend void PrintTo(const HelpBubbleCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// The counters live in user defaults of their own, in a temporary folder.
template <typename Case> class TipCounterTest : public testing::TestWithParam<Case>
{
protected:
    // The members are already built when this runs; a failed assertion here keeps the test body
    // from running without a usable folder.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Must stay declared before m_defaults, whose initializer takes its file path from this
    // folder. Destruction runs in reverse, so the defaults go before the folder is removed.
    QTemporaryDir m_folder;
    UserDefaults m_defaults{m_folder.filePath("defaults.conf")};
};

using AppHelpBubbleTipTest = TipCounterTest<HelpBubbleCase>;

TEST_P(AppHelpBubbleTipTest, TheLaunchChoosesTheBubbleAndCountsTheTip)
{
    const HelpBubbleCase& testCase = GetParam();
    if (testCase.tipCounter)
        m_defaults.setValue(OVFirstRunTips::advancedSearchDisplayedKey, *testCase.tipCounter);
    OVFirstRunTips tips(m_defaults);

    EXPECT_EQ(tips.helpBubbleForLaunch(testCase.consumedFoods), testCase.bubble);
    EXPECT_EQ(m_defaults.integerForKey(OVFirstRunTips::advancedSearchDisplayedKey), testCase.tipCounterAfter);
}

// Four foods still give AddFoods and five give AdvancedSearch, the latter while the counter is
// below 4. The counter rises in both branches, so 2 becomes 3 even when adding is explained. From
// 4 on it stays as it is: 9 remains 9 and is not pulled back to 4.
INSTANTIATE_TEST_SUITE_P(
    Launches, AppHelpBubbleTipTest,
    testing::Values(HelpBubbleCase{"FirstStartOnAnEmptyJournal", 0, std::nullopt, HelpBubble::AddFoods, 1},
                    HelpBubbleCase{"FourFoodsStillExplainAdding", 4, 2, HelpBubble::AddFoods, 3},
                    HelpBubbleCase{"AddingExplainedEvenAfterTheTipEnded", 4, 4, HelpBubble::AddFoods, 4},
                    HelpBubbleCase{"FiveFoodsShowTheTip", 5, std::nullopt, HelpBubble::AdvancedSearch, 1},
                    HelpBubbleCase{"TheTipALastTime", 5, 3, HelpBubble::AdvancedSearch, 4},
                    HelpBubbleCase{"TheTipShownEnough", 5, 4, HelpBubble::None, 4},
                    HelpBubbleCase{"ACounterPastTheEnd", 50, 9, HelpBubble::None, 9}),
    [](const testing::TestParamInfo<HelpBubbleCase>& info) { return info.param.name; });

struct AdvertisementCase
{
    const char* name;
    std::optional<int> counter;
    bool dontShowAgain;
    bool shown;
    int counterAfter;

    friend void PrintTo(const AdvertisementCase& testCase, std::ostream* out) { *out << testCase.name; }
};

using AppAdvertisementTipTest = TipCounterTest<AdvertisementCase>;

TEST_P(AppAdvertisementTipTest, TheAdvertisementComesAtTheFirstThreeLaunches)
{
    const AdvertisementCase& testCase = GetParam();
    if (testCase.counter)
        m_defaults.setValue(OVFirstRunTips::advertisementShownKey, *testCase.counter);
    OVFirstRunTips tips(m_defaults);
    // Turning the advertisement off sets the same counter to its end value: an absent counter and
    // a counter of 2 both finish at 3, and the launch that follows shows nothing.
    if (testCase.dontShowAgain)
        tips.dontShowMobiqoAdAgain();

    EXPECT_EQ(tips.advertisementForLaunch(), testCase.shown);
    EXPECT_EQ(m_defaults.integerForKey(OVFirstRunTips::advertisementShownKey), testCase.counterAfter);
}

// Stored values 0 (absent), 1 and 2 show the advertisement and add one; 3 is the end, where
// nothing is shown and nothing is added.
INSTANTIATE_TEST_SUITE_P(Launches, AppAdvertisementTipTest,
                         testing::Values(AdvertisementCase{"FirstLaunch", std::nullopt, false, true, 1},
                                         AdvertisementCase{"SecondLaunch", 1, false, true, 2},
                                         AdvertisementCase{"ThirdLaunch", 2, false, true, 3},
                                         AdvertisementCase{"FourthLaunch", 3, false, false, 3},
                                         AdvertisementCase{"TurnedOffAtTheFirstLaunch", std::nullopt, true, false, 3},
                                         AdvertisementCase{"TurnedOffLate", 2, true, false, 3}),
                         [](const testing::TestParamInfo<AdvertisementCase>& info) { return info.param.name; });

} // namespace
