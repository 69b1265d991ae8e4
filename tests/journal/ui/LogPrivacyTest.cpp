/*
 * Each case triggers one log line through ordinary calls while a LogCapture listens, and the
 * shared test body then looks for that line by its exact text and checks its category and level.
 * The journal fixture supplies the store, the foods and the current user the calls need.
 */
#include "JournalFixture.h"

#include "journal/OVFoodSearch.h"
#include "model/OVFood.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <functional>

namespace {

// Declared ahead because the case's function takes the test, while the test class needs the
// complete case as its parameter.
class LogPrivacyTest;

// A call site whose line carries what a user typed, a name or the journal's day: the line keeps its text and goes at
// debug level, which the terminal does not show by default.
struct PrivateLineCase
{
    const char* name;
    std::function<void(LogPrivacyTest&)> write;
    QString expectedLine;
    const char* expectedCategory;

    friend void PrintTo(const PrivateLineCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class LogPrivacyTest : public JournalFixture, public testing::WithParamInterface<PrivateLineCase>
{
public:
    // Public, like showDay(), because the cases' lambdas call it from outside the class. With an
    // empty portion list, asking for the default portion writes the line.
    OVFood* foodWithoutPortions(const QString& name) { return makeFood(name, 20, {}); }
    void showDay(const QString& day)
    {
        m_day = day;
        journal().updateConsumedFoodsFilterPredicate();
    }
};

TEST_P(LogPrivacyTest, TheLineGoesAtDebugLevelWithItsExactText)
{
    const PrivateLineCase& c = GetParam();
    // The capture must exist before the call, or the line would be missed.
    LogCapture log;
    c.write(*this);

    QList<LogCapture::Entry> matching;
    for (const LogCapture::Entry& entry : log.entries()) {
        if (entry.line == c.expectedLine)
            matching.append(entry);
    }
    // Other lines may appear beside it, but the expected one exactly once; on failure all captured
    // lines are printed.
    ASSERT_EQ(matching.size(), 1) << log.lines().join("\n").toStdString();
    EXPECT_STREQ(matching[0].category->categoryName(), c.expectedCategory);
    EXPECT_EQ(matching[0].level, QtDebugMsg);
    // Logging rules set for the run may switch debug output on, so the default is checked only
    // without them.
    if (!LogCapture::loggingRulesConfigured()) {
        EXPECT_FALSE(matching[0].category->isEnabled(matching[0].level));
    }
}

// The search words come out in lower case and split at the apostrophe, so "Grandma's" gives
// "grandma" and "s".
INSTANTIATE_TEST_SUITE_P(
    CallSites, LogPrivacyTest,
    testing::Values(PrivateLineCase{"TheSearchWords",
                                    [](LogPrivacyTest&) { OVFoodSearch::searchWordsFromString("Grandma's Lasagne"); },
                                    "words: (grandma, s, lasagne)", "orvella.journal"},
                    PrivateLineCase{"AFoodName",
                                    [](LogPrivacyTest& test) {
                                        test.foodWithoutPortions("Aunt Mary's Broth")->defaultFoodPortion();
                                    },
                                    "no portion for food: Aunt Mary's Broth", "orvella.model"},
                    PrivateLineCase{
                        "TheJournalDayAndUser", [](LogPrivacyTest& test) { test.showDay("2024-03-07"); },
                        "New filter predicate for consumed foods (consumedOnDay = 2024-03-07) AND (user = 1)",
                        "orvella.journal"}),
    [](const testing::TestParamInfo<PrivateLineCase>& info) { return std::string(info.param.name); });

} // namespace
